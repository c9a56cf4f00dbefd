#pragma once

#include "core/windows/FocusReturnTarget.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class DesktopPlatform;
class AnnotationLibrary;
class AnnotationLibraryWindow;
class AppServices;
class CaptureWiring;
class ClipboardMonitor;
class PinBoard;
class PinnedScreenshotWindow;
struct ClipboardEntry;

// The commands of pins and of the library window: pinning the latest screenshot, a fresh
// capture (the capture's Pin) or a clipboard entry; hiding and recalling every pin; showing the
// library. A pin's Annotate and the library's Open are told to the editor's owner, which
// connects them; while nothing is connected both do nothing. Main thread.
class AnnotationPinsAndLibrary final : public QObject {
    Q_OBJECT

public:
    using Alert = std::function<void(const QString& message, const QString& informative)>;

    AnnotationPinsAndLibrary(AppServices& services, DesktopPlatform& desktopPlatform,
        AnnotationLibrary& library, CaptureWiring& capture);
    ~AnnotationPinsAndLibrary() override;

    // Fixed English alerts; a modal box with one OK button unless replaced.
    void setAlert(Alert alert) { m_alert = std::move(alert); }

    void pinLastScreenshot(const std::optional<FocusReturnTarget>& focusReturnTarget);
    // The capture overlay's Pin: the capture's PNG bytes.
    void pinCapturedScreenshot(const QByteArray& imageData);
    // A text pin for a text, a screenshot pin for an image's full-size picture (a beep when it
    // is gone), nothing for files.
    void pinClipboardEntry(const ClipboardEntry& entry, ClipboardMonitor& monitor);
    void togglePinnedScreenshots();

    void showAnnotationLibrary();
    // After every save into the library; nothing before the window was first shown.
    void reloadLibraryWindow();

    PinBoard& pins() const { return *m_pins; }
    // Nothing until the library was first shown.
    AnnotationLibraryWindow* libraryWindow() const { return m_libraryWindow.get(); }

signals:
    // Wants an editor on a pin's picture, whose annotations never reach the library; the focus
    // goes back to `focusReturnTarget` after its copy or save.
    void pinnedImageAnnotationRequested(
        const QImage& image, const std::optional<FocusReturnTarget>& focusReturnTarget);
    // Wants an editor on a library entry with its annotations, saving back into that entry.
    void libraryEntryResumeRequested(const QString& entryID);

private:
    // `undecodable`: why, when the bytes are no picture.
    void pinScreenshotData(const QByteArray& imageData, const QString& undecodable,
        const std::optional<FocusReturnTarget>& focusReturnTarget);
    PinnedScreenshotWindow& makeScreenshotPin(const std::optional<FocusReturnTarget>& focusReturnTarget);

    AppServices& m_services;
    AnnotationLibrary& m_library;
    CaptureWiring& m_capture;
    Alert m_alert;
    std::unique_ptr<PinBoard> m_pins;
    std::unique_ptr<AnnotationLibraryWindow> m_libraryWindow;
};

} // namespace quorvel
