#pragma once

#include "app/annotation/AnnotationEditorRequest.h"
#include "core/windows/FocusReturnTarget.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class AnnotationLibrary;
class AnnotationLibraryWindow;
class AppServices;
class ClipboardMonitor;
class PinBoard;
class PinnedScreenshotWindow;
class RecentScreenCaptureStore;
struct ClipboardEntry;

// The commands of pins and of the library window: pinning the latest screenshot, a fresh
// capture or a clipboard entry; hiding and recalling every pin; showing the library and
// reopening one of its entries in the editor. A pin's Annotate and a reopened entry go to the
// editor through `openEditor`, which does nothing until the editor sets it. Main thread.
class AnnotationPinsAndLibrary final : public QObject {
    Q_OBJECT

public:
    using Alert = std::function<void(const QString& message, const QString& informative)>;

    AnnotationPinsAndLibrary(
        AppServices& services, AnnotationLibrary& library, const RecentScreenCaptureStore& recentCaptures);
    ~AnnotationPinsAndLibrary() override;

    // Opens the annotation editor on a pin's image or a library entry.
    std::function<void(const AnnotationEditorRequest&)> openEditor;
    // Fixed English alerts; a modal box with one OK button unless replaced.
    Alert alert;

    void pinLastScreenshot(const std::optional<FocusReturnTarget>& focusReturnTarget);
    // The capture overlay's Pin: the capture's PNG bytes.
    void pinCapturedScreenshot(const QByteArray& imageData);
    // A text pin for a text, a screenshot pin for an image's full-size picture (a beep when it
    // is gone), nothing for files.
    void pinClipboardEntry(const ClipboardEntry& entry, ClipboardMonitor& monitor);
    void togglePinnedScreenshots();

    void showAnnotationLibrary();
    void resumeAnnotationLibraryEntry(const QString& entryID);
    // After every save into the library; nothing before the window was first shown.
    void reloadLibraryWindow();

    PinBoard& pins() const { return *m_pins; }
    // Nothing until the library was first shown.
    AnnotationLibraryWindow* libraryWindow() const { return m_libraryWindow.get(); }

private:
    // `undecodable`: why, when the bytes are no picture.
    void pinScreenshotData(const QByteArray& imageData, const QString& undecodable,
        const std::optional<FocusReturnTarget>& focusReturnTarget);
    PinnedScreenshotWindow& makeScreenshotPin(const std::optional<FocusReturnTarget>& focusReturnTarget);

    AppServices& m_services;
    AnnotationLibrary& m_library;
    const RecentScreenCaptureStore& m_recentCaptures;
    std::unique_ptr<PinBoard> m_pins;
    std::unique_ptr<AnnotationLibraryWindow> m_libraryWindow;
};

} // namespace quorvel
