/*
 * Connects pins and the library window to the rest of the application: router actions, the capture
 * pin handler and clipboard entries all lead here. Screenshot bytes are decoded first and become a
 * pin only if that succeeds, while text goes straight into a text pin. Requests to annotate a pin
 * or resume a library entry are passed on as signals for the owner to act on. The library window
 * is created on first use and then reused, so code touching it checks for null.
 */
#include "app/annotation/AnnotationPinsAndLibrary.h"

#include "app/annotation/AnnotationLibraryWindow.h"
#include "app/annotation/PinBoard.h"
#include "app/annotation/PinnedScreenshotWindow.h"
#include "app/annotation/PinnedTextWindow.h"
#include "app/capture/CaptureWiring.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/DesktopPlatform.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/feedback/WarningAlert.h"
#include "app/views/HiddenWindowRelease.h"
#include "app/views/WindowPlacement.h"
#include "core/actions/BuiltInActionID.h"
#include "core/annotation/AnnotationLibrary.h"
#include "core/capture/PinnedScreenshotService.h"
#include "core/capture/RecentScreenCaptureStore.h"
#include "core/clipboard/ClipboardMonitor.h"
#include "core/windows/PanelWindow.h"

#include <QApplication>
#include <QPointer>

namespace quorvel {
namespace {

constexpr double toggleReceiptSeconds = 2.0;
} // namespace

AnnotationPinsAndLibrary::AnnotationPinsAndLibrary(AppServices& services, DesktopPlatform& desktopPlatform,
    AnnotationLibrary& library, CaptureWiring& capture)
    : m_services(services)
    , m_library(library)
    , m_capture(capture)
    , m_alert(&WarningAlert::show)
    , m_pins(std::make_unique<PinBoard>(desktopPlatform.stickyWindows()))
{
    AppWindowRouter& router = services.router();
    router.registerAction(BuiltInActionID::pinLastScreenshot,
        [this](const std::optional<FocusReturnTarget>& target) { pinLastScreenshot(target); });
    router.registerAction(BuiltInActionID::togglePinnedScreenshots,
        [this](const std::optional<FocusReturnTarget>&) { togglePinnedScreenshots(); });
    // The first callback yields null until the library window has been created; the second creates
    // it when needed.
    router.registerWindow(
        BuiltInActionID::openAnnotationLibrary,
        [this] { return static_cast<QWidget*>(m_libraryWindow.get()); },
        [this](const std::optional<FocusReturnTarget>&) { showAnnotationLibrary(); });
    connect(&services, &AppServices::languageChanged, this, [this] {
        if (m_libraryWindow)
            m_libraryWindow->retranslate();
    });
    capture.setPinHandler([this](const QByteArray& imageData) { pinCapturedScreenshot(imageData); });
}

AnnotationPinsAndLibrary::~AnnotationPinsAndLibrary()
{
    // The capture subsystem outlives this one: a capture finishing now finds no pins to make.
    m_capture.setPinHandler({});
}

// The focus target is captured by value, so annotating the pin much later still reports the target
// that was current when the pin was made.
PinnedScreenshotWindow& AnnotationPinsAndLibrary::makeScreenshotPin(
    const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    PinnedScreenshotWindow& pin = m_pins->makeScreenshotPin();
    connect(&pin, &PinnedScreenshotWindow::annotateRequested, this,
        [this, focusReturnTarget](
            const QImage& image) { emit pinnedImageAnnotationRequested(image, focusReturnTarget); });
    return pin;
}

void AnnotationPinsAndLibrary::pinLastScreenshot(const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    QByteArray bytes;
    try {
        // Throws when there is no image to offer; the error's description becomes the alert's
        // detail and no pin is made.
        bytes = PinnedScreenshotService(m_capture.recentScreenCaptureStore()).imageDataForPinning();
    } catch (const PinnedScreenshotServiceError& error) {
        m_alert(QStringLiteral("No screenshot to pin."), error.description());
        return;
    }
    pinScreenshotData(
        bytes, QStringLiteral("The latest screenshot data could not be opened."), focusReturnTarget);
}

void AnnotationPinsAndLibrary::pinCapturedScreenshot(const QByteArray& imageData)
{
    pinScreenshotData(imageData, QStringLiteral("The captured screenshot data could not be opened."),
        m_services.activeActionFocusReturnTarget());
}

// Shared by both screenshot paths, which differ in the message for undecodable bytes and in the
// focus target. The decode comes before makeScreenshotPin(), so bad data raises an alert and
// leaves no empty pin behind. Focus is handed back after the pin is shown, since showing a window
// can take it.
void AnnotationPinsAndLibrary::pinScreenshotData(const QByteArray& imageData, const QString& undecodable,
    const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    const QImage image = QImage::fromData(imageData);
    if (image.isNull()) {
        m_alert(QStringLiteral("Could not pin screenshot."), undecodable);
        return;
    }
    makeScreenshotPin(focusReturnTarget).showImage(image);
    m_services.router().restoreFocus(focusReturnTarget);
}

// Text is pinned at once and a file URL is ignored. An image is loaded through the monitor, and
// its pin is made when the callback delivers it.
void AnnotationPinsAndLibrary::pinClipboardEntry(const ClipboardEntry& entry, ClipboardMonitor& monitor)
{
    switch (entry.kind) {
    case ClipboardItemKind::text:
        m_pins->makeTextPin().showText(entry.content.toString());
        return;
    case ClipboardItemKind::fileURL:
        return;
    case ClipboardItemKind::image:
        break;
    }
    // The callback may run after this object is gone, so it holds a guarded pointer and tests it
    // before making the pin. A failed load or a null image ends in the same beep.
    const QPointer<AnnotationPinsAndLibrary> self(this);
    monitor.loadOriginalImage(entry, [self](std::optional<ClipboardLoadedOriginalImage> loaded) {
        if (!self || !loaded || loaded->image.isNull()) {
            QApplication::beep();
            return;
        }
        // No focus target is recorded for a clipboard pin, so a later annotate request carries
        // none.
        self->makeScreenshotPin(std::nullopt).showImage(loaded->image);
    });
}

void AnnotationPinsAndLibrary::togglePinnedScreenshots()
{
    const QString text = m_pins->toggleAll();
    m_services.panel().setStatus(text, false);
    FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt { text }, toggleReceiptSeconds);
}

void AnnotationPinsAndLibrary::showAnnotationLibrary()
{
    if (!m_libraryWindow) {
        m_libraryWindow = std::make_unique<AnnotationLibraryWindow>(m_library);
        HiddenWindowRelease::watch(m_libraryWindow.get());
        // Connected only where the window is created; connecting on each showing would forward one
        // resume request several times.
        connect(m_libraryWindow.get(), &AnnotationLibraryWindow::resumeRequested, this,
            &AnnotationPinsAndLibrary::libraryEntryResumeRequested);
    }
    // Runs on every showing, so changes made while the window was hidden appear before it comes to
    // the front.
    m_libraryWindow->reload();
    WindowPlacement::centreOnWorkScreen(*m_libraryWindow);
    WindowPlacement::showInFront(*m_libraryWindow);
}

void AnnotationPinsAndLibrary::reloadLibraryWindow()
{
    // Without a window there is nothing to refresh, as showAnnotationLibrary() loads the entries
    // itself.
    if (m_libraryWindow)
        m_libraryWindow->reload();
}

} // namespace quorvel
