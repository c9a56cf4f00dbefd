#pragma once

#include "core/actions/ActionResult.h"
#include "core/capture/ScreenCaptureResult.h"
#include "core/capture/ScreenCaptureSelectionOptions.h"
#include "core/capture/ScreenCaptureTarget.h"
#include "core/l10n/L10nKey.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvel {

struct ActionRegistry;

// The built-in actions the registry carries out itself: recognition, translation, screenshots
// with what the user chose in the overlay, QR scanning, Markdown links and the clipboard text
// transforms. Lives for one run.
class BuiltInActionRunner {
public:
    explicit BuiltInActionRunner(const ActionRegistry& registry)
        : m_registry(registry)
    {
    }

    // `id` is the binding's target as stored. Throws ActionRegistryError or a service's error.
    ActionResult run(const QString& id) const;

private:
    ActionResult capture(ScreenCaptureTarget target, L10nKey copiedDetail) const;
    ActionResult captureShaped(const ScreenCaptureSelectionOptions& options, L10nKey copiedDetail) const;
    ActionResult captureRegionToRemember() const;
    ActionResult finishCapturedScreenshot(const ScreenCaptureResult& result,
        const std::optional<QByteArray>& imageData, const QString& copiedDetail) const;
    ActionResult translateCapture(const ScreenCaptureResult& result, const QByteArray& imageData) const;
    ActionResult recognizeClipboardImage() const;
    ActionResult translateClipboardText() const;
    ActionResult finishTranslation(
        const QString& translation, int clipboardSnapshot, L10nKey detailKey) const;
    ActionResult captureScreenRegionAndTranslate() const;
    ActionResult recaptureLastScreenRegion() const;
    ActionResult scanQRCodeFromScreenshot() const;
    ActionResult copyFilesAsMarkdownLinks() const;
    ActionResult transformClipboardText(const QString& id) const;

    void record(const ScreenCaptureResult& result, const std::optional<QByteArray>& imageData) const;

    const ActionRegistry& m_registry;
};

} // namespace quorvel
