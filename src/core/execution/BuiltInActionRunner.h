#pragma once

#include "core/actions/ActionResult.h"
#include "core/capture/CapturedScreenshot.h"
#include "core/capture/ScreenCaptureResult.h"
#include "core/capture/ScreenCaptureSelectionOptions.h"
#include "core/capture/ScreenCaptureTarget.h"
#include "core/execution/ScreenCaptureRequest.h"
#include "core/execution/StagedClipboard.h"
#include "core/l10n/L10nKey.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvel {

struct ActionRegistry;

// The built-in actions the registry carries out itself: recognition, translation, screenshots
// with what the user chose in the overlay, QR scanning, Markdown links and the clipboard text
// transforms. Lives for one run. A screenshot runs in two halves: the selection it asks for,
// made on the main thread, and what follows once the picture is made.
class BuiltInActionRunner {
public:
    explicit BuiltInActionRunner(const ActionRegistry& registry)
        : m_registry(registry)
    {
    }

    // `id` is the binding's target as stored. Throws ActionRegistryError or a service's error.
    // Screenshots are refused here: they run as jobs, through captureRequest and finishCapture.
    ActionResult run(const QString& id) const;

    // What a screenshot built-in asks the capture service for; nothing for any other id. Main
    // thread; throws when the capture cannot begin (no translator, no remembered region).
    std::optional<ScreenCaptureRequest> captureRequest(const QString& id) const;
    // What follows the screenshot `captured` of built-in `id`. Throws.
    ActionResult finishCapture(const QString& id, const CapturedScreenshot& captured) const;
    // What a long built-in reads from the clipboard before its work begins.
    static StagedClipboard::Reads clipboardReads(const QString& id);
    // A translation kept off the clipboard because the user copied something newer meanwhile.
    static ActionResult translationKeptForNewerContent(const ActionResult& translated);

private:
    ActionResult finishCapturedScreenshot(
        const CapturedScreenshot& captured, const QString& copiedDetail) const;
    ActionResult recognizeClipboardImage() const;
    ActionResult translateClipboardText() const;
    ActionResult finishTranslation(
        const QString& translation, int clipboardSnapshot, L10nKey detailKey) const;
    ActionResult finishRegionTranslation(const CapturedScreenshot& captured) const;
    ActionResult finishRecapture(const CapturedScreenshot& captured) const;
    ActionResult scanQRCodeFromScreenshot() const;
    ActionResult copyFilesAsMarkdownLinks() const;
    ActionResult transformClipboardText(const QString& id) const;

    // Writes `text` and returns `result`; throws clipboardNotUpdated when the clipboard did not
    // take the text, since a run whose text cannot be pasted has not done its work.
    ActionResult copied(const QString& text, ActionResult result) const;
    void record(const CapturedScreenshot& captured) const;

    const ActionRegistry& m_registry;
};

} // namespace quorvel
