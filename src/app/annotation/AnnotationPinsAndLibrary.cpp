#include "app/annotation/AnnotationPinsAndLibrary.h"

#include "app/annotation/AnnotationLibraryWindow.h"
#include "app/annotation/PinBoard.h"
#include "app/annotation/PinnedScreenshotWindow.h"
#include "app/annotation/PinnedTextWindow.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/PlatformServices.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/views/WindowPlacement.h"
#include "core/actions/BuiltInActionID.h"
#include "core/annotation/AnnotationLibrary.h"
#include "core/annotation/AnnotationLibraryError.h"
#include "core/annotation/AnnotationLibraryImage.h"
#include "core/capture/PinnedScreenshotService.h"
#include "core/clipboard/ClipboardMonitor.h"
#include "core/windows/PanelWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace quorvel {
namespace {

constexpr double toggleReceiptSeconds = 2.0;

// The library's error as plain text: its case and the entry it names.
QString plainText(const AnnotationLibraryError& error)
{
    const char* name = error.which() == AnnotationLibraryError::Case::entryNotFound ? "entryNotFound"
                                                                                    : "imageDataUnreadable";
    return QStringLiteral("%1(\"%2\")").arg(QLatin1StringView(name), error.id());
}

} // namespace

AnnotationPinsAndLibrary::AnnotationPinsAndLibrary(
    AppServices& services, AnnotationLibrary& library, const RecentScreenCaptureStore& recentCaptures)
    : m_services(services)
    , m_library(library)
    , m_recentCaptures(recentCaptures)
    , m_pins(std::make_unique<PinBoard>(services.platform().stickyWindows()))
{
    alert = [](const QString& message, const QString& informative) {
        QMessageBox box(QMessageBox::Warning, message, message, QMessageBox::Ok);
        box.setInformativeText(informative);
        box.exec();
    };
    AppWindowRouter& router = services.router();
    router.registerAction(BuiltInActionID::pinLastScreenshot,
        [this](const std::optional<FocusReturnTarget>& target) { pinLastScreenshot(target); });
    router.registerAction(BuiltInActionID::togglePinnedScreenshots,
        [this](const std::optional<FocusReturnTarget>&) { togglePinnedScreenshots(); });
    router.registerWindow(
        BuiltInActionID::openAnnotationLibrary,
        [this] { return static_cast<QWidget*>(m_libraryWindow.get()); },
        [this](const std::optional<FocusReturnTarget>&) { showAnnotationLibrary(); });
    connect(&services, &AppServices::languageChanged, this, [this] {
        if (m_libraryWindow)
            m_libraryWindow->retranslate();
    });
}

AnnotationPinsAndLibrary::~AnnotationPinsAndLibrary() = default;

PinnedScreenshotWindow& AnnotationPinsAndLibrary::makeScreenshotPin(
    const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    PinnedScreenshotWindow& pin = m_pins->makeScreenshotPin();
    connect(&pin, &PinnedScreenshotWindow::annotateRequested, this,
        [this, focusReturnTarget](const QImage& image) {
            if (!openEditor)
                return;
            AnnotationEditorRequest request;
            request.image = image;
            request.focusReturnTarget = focusReturnTarget;
            openEditor(request);
        });
    return pin;
}

void AnnotationPinsAndLibrary::pinLastScreenshot(const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    QByteArray bytes;
    try {
        bytes = PinnedScreenshotService(m_recentCaptures).imageDataForPinning();
    } catch (const PinnedScreenshotServiceError& error) {
        alert(QStringLiteral("No screenshot to pin."), error.description());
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

void AnnotationPinsAndLibrary::pinScreenshotData(const QByteArray& imageData, const QString& undecodable,
    const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    const QImage image = QImage::fromData(imageData);
    if (image.isNull()) {
        alert(QStringLiteral("Could not pin screenshot."), undecodable);
        return;
    }
    makeScreenshotPin(focusReturnTarget).showImage(image);
    m_services.router().restoreFocus(focusReturnTarget);
}

void AnnotationPinsAndLibrary::pinClipboardEntry(const ClipboardEntry& entry, ClipboardMonitor& monitor)
{
    switch (entry.kind) {
    case ClipboardItemKind::text:
        m_pins->makeTextPin().showText(entry.content);
        return;
    case ClipboardItemKind::fileURL:
        return;
    case ClipboardItemKind::image:
        break;
    }
    const QPointer<AnnotationPinsAndLibrary> self(this);
    monitor.loadOriginalImage(entry, [self](std::optional<ClipboardLoadedOriginalImage> loaded) {
        if (!self || !loaded || loaded->image.isNull()) {
            QApplication::beep();
            return;
        }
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
        connect(m_libraryWindow.get(), &AnnotationLibraryWindow::resumeRequested, this,
            &AnnotationPinsAndLibrary::resumeAnnotationLibraryEntry);
    }
    m_libraryWindow->reload();
    WindowPlacement::centreOnPrimaryScreen(*m_libraryWindow);
    WindowPlacement::showInFront(*m_libraryWindow);
}

void AnnotationPinsAndLibrary::reloadLibraryWindow()
{
    if (m_libraryWindow)
        m_libraryWindow->reload();
}

void AnnotationPinsAndLibrary::resumeAnnotationLibraryEntry(const QString& entryID)
{
    const QString failed = QStringLiteral("Could not open library entry.");
    AnnotationEditorRequest request;
    try {
        request.imageData = m_library.imageData(entryID);
        request.image = AnnotationLibraryImage::decode(request.imageData);
        if (request.image.isNull()) {
            alert(failed, QStringLiteral("The stored image could not be decoded."));
            return;
        }
        request.document = m_library.document(entryID);
    } catch (const AnnotationLibraryError& error) {
        alert(failed, plainText(error));
        return;
    }
    request.savesToLibrary = true;
    request.libraryEntryID = entryID;
    for (const AnnotationLibraryEntry& entry : m_library.allEntries()) {
        if (entry.id == entryID)
            request.source = entry.source;
    }
    if (openEditor)
        openEditor(request);
}

} // namespace quorvel
