/*
 * Opens annotation editors and connects them to the clipboard, the library and the application
 * that had the focus. The latest screenshot, a fresh capture and a resumed library entry are each
 * decoded and then meet in showAnnotation(), which stores every commit in the library and emits
 * libraryChanged() so that the library window reloads. A pin's picture goes straight to
 * openEditor() and so bypasses the library. openEditor() makes the connections common to both
 * routes and returns the window unshown; m_editors tracks the open windows, m_editor the newest.
 */
#include "app/annotation/AnnotationWiring.h"

#include "app/annotation/AnnotationPinsAndLibrary.h"
#include "app/annotation/AnnotationWindow.h"
#include "app/capture/CaptureWiring.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/ClipboardPlatform.h"
#include "app/environment/DesktopPlatform.h"
#include "app/feedback/SaveFailureNotice.h"
#include "app/feedback/WarningAlert.h"
#include "core/actions/BuiltInActionID.h"
#include "core/annotation/AnnotationLibrary.h"
#include "core/annotation/AnnotationLibraryError.h"
#include "core/annotation/ScreenshotAnnotationRenderer.h"
#include "core/annotation/ScreenshotAnnotationRendererError.h"
#include "core/capture/PinnedScreenshotService.h"
#include "core/clipboard/ClipboardPasteboard.h"
#include "core/foundation/FileError.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"

#include <QDir>

#include <cmath>

namespace quorvel {
namespace {

const QString pngType = QStringLiteral("image/png");

// Turns the renderer's exception into an empty result, so callers make one check and choose their
// own wording; the error's detail is dropped.
std::optional<QImage> decoded(const QByteArray& bytes)
{
    try {
        return ScreenshotAnnotationRenderer::decodeImage(bytes);
    } catch (const ScreenshotAnnotationRendererError&) {
        return std::nullopt;
    }
}

// The library's own error as a developer reads it: the case, then the entry id.
QString plainText(const AnnotationLibraryError& error)
{
    const QString name = error.which() == AnnotationLibraryError::Case::entryNotFound
        ? QStringLiteral("entryNotFound")
        : QStringLiteral("imageDataUnreadable");
    return name + QStringLiteral("(\"") + error.id() + QStringLiteral("\")");
}

} // namespace

// The library is built before the pins, which take a reference to it, so it must also be declared
// before them; destruction then runs the other way round. A data folder "/data" gives
// "/data/annotation-library". An empty one is passed on as an empty path, since joining it would
// yield a path relative to the current directory.
AnnotationWiring::AnnotationWiring(AppServices& services, ClipboardPlatform& clipboardPlatform,
    DesktopPlatform& desktopPlatform, CaptureWiring& capture)
    : m_services(services)
    , m_clipboardPlatform(clipboardPlatform)
    , m_capture(capture)
    , m_library(std::make_unique<AnnotationLibrary>(services.dataFolder().isEmpty()
              ? QString()
              : QDir(services.dataFolder()).filePath(QStringLiteral("annotation-library"))))
    , m_pinsAndLibrary(
          std::make_unique<AnnotationPinsAndLibrary>(services, desktopPlatform, *m_library, capture))
{
    connect(m_pinsAndLibrary.get(), &AnnotationPinsAndLibrary::pinnedImageAnnotationRequested, this,
        &AnnotationWiring::annotatePinnedImage);
    connect(m_pinsAndLibrary.get(), &AnnotationPinsAndLibrary::libraryEntryResumeRequested, this,
        &AnnotationWiring::resumeAnnotationLibraryEntry);
    // This object announces the change and the pins' side reloads its window, so the saving code
    // needs to know nothing of that window.
    connect(this, &AnnotationWiring::libraryChanged, m_pinsAndLibrary.get(),
        &AnnotationPinsAndLibrary::reloadLibraryWindow);
    // The handler holds a plain `this`, so this object must live for as long as a capture can call
    // it.
    capture.setAnnotateHandler(
        [this](const QByteArray& imageData) { annotateCapturedScreenshot(imageData); });
    services.router().registerAction(BuiltInActionID::annotateLastScreenshot,
        [this](const std::optional<FocusReturnTarget>& target) { annotateLastScreenshot(target); });
    connect(&services, &AppServices::languageChanged, this, [this] {
        // The list can hold null pointers: a QPointer clears itself when its editor is deleted,
        // and the empty places stay until the next openEditor().
        for (const QPointer<AnnotationWindow>& editor : std::as_const(m_editors)) {
            if (editor)
                editor->refreshTexts();
        }
    });
}

// The body runs before the members are destroyed, so the editors are gone before the save queue
// and the library they use. Deleting a null pointer does nothing.
AnnotationWiring::~AnnotationWiring()
{
    // Editors are top-level windows of their own, tracked or not; none outlives the subsystem.
    for (const QPointer<AnnotationWindow>& editor : std::as_const(m_editors))
        delete editor.data();
}

// The newest editor, or null once that one is closed, even with older ones still open: after
// opening A and B and closing B this is null.
AnnotationWindow* AnnotationWiring::editor() const
{
    return m_editor;
}

// The window is returned before it is shown, so a caller can add its own connections and then call
// present().
AnnotationWindow* AnnotationWiring::openEditor(const QImage& image,
    const std::optional<ScreenshotAnnotationDocument>& document,
    const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    // Failures in a box over the editor.
    auto* editor = new AnnotationWindow(image, document,
        { .preferences = &m_services.settings().preferenceStore(), .alert = {}, .saves = &m_saves });
    // The connection keeps a shared pointer of its own, so the clipboard object lasts as long as
    // the editor can ask for a copy.
    const std::shared_ptr<ClipboardPasteboard> pasteboard = m_clipboardPlatform.pasteboard();
    // A copy the clipboard refused is neither said nor committed (the clipboard logs it).
    connect(editor, &AnnotationWindow::pngCopyRequested, this, [pasteboard, editor](const QByteArray& png) {
        // The call runs inside the editor's own signal, so the plain pointer is valid here.
        // Without a clipboard object the request ends without a status or a commit.
        if (pasteboard && pasteboard->writeData({ { pngType, png } }))
            editor->copyTaken();
    });
    // Without a target nothing is connected, and the editor's request to restore the focus has no
    // effect.
    if (focusReturnTarget) {
        AppWindowRouter* router = &m_services.router();
        // The target is captured by value, because the reference passed in may not outlast this
        // call.
        connect(editor, &AnnotationWindow::focusRestoreRequested, this,
            [router, focusReturnTarget] { router->restoreFocus(focusReturnTarget); });
    }
    // The editor has no parent; closing it deletes it.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor = editor;
    // Clears out editors deleted since the last opening: [null, B] becomes [B], and then [B, C]
    // with the new one.
    m_editors.removeAll(nullptr);
    m_editors.append(editor);
    connect(editor, &AnnotationWindow::closed, this, [this, editor] {
        // Closing an older editor must not clear the pointer to a newer one.
        if (m_editor == editor)
            m_editor = nullptr;
    });
    return editor;
}

// `libraryEntryID` is empty for a new picture, whose first commit creates the entry, and set for a
// resumed one, whose commits update it.
void AnnotationWiring::showAnnotation(const QImage& image, const QByteArray& imageData,
    const std::optional<ScreenshotAnnotationDocument>& document, const std::optional<QString>& libraryEntryID,
    AnnotationLibraryEntry::Source source, const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    AnnotationWindow* editor = openEditor(image, document, focusReturnTarget);
    // Shared by this editor's commits: the first one names the entry the later ones update.
    auto entryID = std::make_shared<std::optional<QString>>(libraryEntryID);
    // Sizes go to the library in device-independent units: 2880 pixels at a ratio of 2 are 1440.
    // Halves round up, so 2401 pixels give 1200.5 and then 1201.
    const QSizeF pointSize = image.deviceIndependentSize();
    const qint64 width = std::llround(pointSize.width());
    const qint64 height = std::llround(pointSize.height());
    // The library receives the picture's bytes as they came in and the annotations as a separate
    // document, so the marks stay editable. With no id at first, save() returns a new one, which
    // the next commit passes back; without that, a Copy followed by a Save would leave two
    // entries.
    connect(editor, &AnnotationWindow::annotationsCommitted, this,
        [this, entryID, imageData, width, height, source](const ScreenshotAnnotationDocument& committed) {
            try {
                *entryID = m_library->save(*entryID, imageData, width, height, committed, source).id;
            } catch (const FileError& error) {
                // The picture was copied or saved all the same; only the library lacks it.
                SaveFailureNotice::show(
                    m_services, L10n::tr(L10nKey::dataFileNotSavedFormat, error.description()));
                // The id is unchanged when save() throws, so the next commit tries again with the
                // same one, and no change is announced.
                return;
            }
            emit libraryChanged();
        });
    // Shown last, when the commit connection is already in place.
    editor->present();
}

// Starts without a document, so the picture opens free of annotations.
void AnnotationWiring::annotatePinnedImage(
    const QImage& image, const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    openEditor(image, std::nullopt, focusReturnTarget)->present();
}

// Returns the picture in both forms: the editor draws the decoded image, the library stores the
// bytes. The two titles tell a screenshot that could not be had from one that could not be read;
// an empty result means the user has already been told.
std::optional<std::pair<QImage, QByteArray>> AnnotationWiring::latestCapture(
    const QString& missingTitle, const QString& undecodableTitle)
{
    QByteArray imageData;
    try {
        // The service is made for this one call, and its failure is explained in its own words.
        imageData = PinnedScreenshotService(m_capture.recentScreenCaptureStore()).imageDataForPinning();
    } catch (const PinnedScreenshotServiceError& error) {
        alert(missingTitle, error.description());
        return std::nullopt;
    }
    const std::optional<QImage> image = decoded(imageData);
    if (!image) {
        alert(undecodableTitle, QStringLiteral("The latest screenshot data could not be opened."));
        return std::nullopt;
    }
    return std::pair { *image, imageData };
}

void AnnotationWiring::annotateLastScreenshot(const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    const auto capture = latestCapture(
        QStringLiteral("No screenshot to annotate."), QStringLiteral("Could not annotate screenshot."));
    // latestCapture() has shown the alert by now.
    if (!capture)
        return;
    // The editor gives the keyboard back itself, after a Copy or a Save.
    showAnnotation(capture->first, capture->second, std::nullopt, std::nullopt,
        AnnotationLibraryEntry::Source::capture, focusReturnTarget);
}

void AnnotationWiring::annotateCapturedScreenshot(const QByteArray& imageData)
{
    // Read first, before an alert or an editor can take the focus. There is no target in the
    // arguments, so it comes from the action now running.
    const std::optional<FocusReturnTarget> target = m_services.activeActionFocusReturnTarget();
    const std::optional<QImage> image = decoded(imageData);
    if (!image) {
        alert(QStringLiteral("Could not annotate screenshot."),
            QStringLiteral("The captured screenshot data could not be opened."));
        return;
    }
    showAnnotation(
        *image, imageData, std::nullopt, std::nullopt, AnnotationLibraryEntry::Source::capture, target);
}

void AnnotationWiring::resumeAnnotationLibraryEntry(const QString& entryID)
{
    const QString title = QStringLiteral("Could not open library entry.");
    QByteArray imageData;
    ScreenshotAnnotationDocument document;
    // Picture and document are both needed, so a failure in either opens no editor. The alert
    // names the case and the id, such as entryNotFound("42").
    try {
        imageData = m_library->imageData(entryID);
        document = m_library->document(entryID);
    } catch (const AnnotationLibraryError& error) {
        alert(title, plainText(error));
        return;
    }
    const std::optional<QImage> image = decoded(imageData);
    if (!image) {
        alert(title, QStringLiteral("The stored image could not be decoded."));
        return;
    }
    // Stands when no entry in the list has this id; otherwise the loop replaces it, so that saving
    // back keeps the entry's own source.
    AnnotationLibraryEntry::Source source = AnnotationLibraryEntry::Source::capture;
    for (const AnnotationLibraryEntry& entry : m_library->allEntries()) {
        if (entry.id == entryID)
            source = entry.source;
    }
    // Passing the entry's id makes the very first commit update it instead of adding another. No
    // focus target is given, so the keyboard is not sent elsewhere after a Copy or Save.
    showAnnotation(*image, imageData, document, entryID, source, std::nullopt);
}

// A handler set in m_alert replaces the standard warning, which is given no editor window: the
// failures reported here come before one is opened.
void AnnotationWiring::alert(const QString& message, const QString& informative)
{
    if (m_alert)
        return m_alert(message, informative);
    WarningAlert::show(message, informative);
}

} // namespace quorvel
