#pragma once

#include "core/annotation/AnnotationLibraryEntry.h"
#include "core/annotation/ScreenshotAnnotationDocument.h"
#include "core/foundation/SerialQueue.h"
#include "core/windows/FocusReturnTarget.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class ClipboardPlatform;
class DesktopPlatform;
class AnnotationLibrary;
class AnnotationPinsAndLibrary;
class AnnotationWindow;
class AppServices;
class CaptureWiring;

// Annotation and pins: the library of annotated screenshots, beside the bindings like every
// other data file, the floating pins and the library window with their built-ins, and the
// annotation editor. One editor is tracked at a time; a newer one
// replaces it in the tracking but leaves the older window open, since closing it could lose
// annotations not yet copied or saved. Each Copy or Save of an editor on a capture or a library
// entry keeps the picture in the library: the first creates the entry, later ones update it.
// Main thread.
class AnnotationWiring : public QObject {
    Q_OBJECT

public:
    // How an alert is shown: a modal box, or what a test records.
    using Alert = std::function<void(const QString& message, const QString& informative)>;

    AnnotationWiring(AppServices& services, ClipboardPlatform& clipboardPlatform,
        DesktopPlatform& desktopPlatform, CaptureWiring& capture);
    ~AnnotationWiring() override;

    AnnotationLibrary& library() { return *m_library; }
    // Pins and the library window; their ways into the editor are set here.
    AnnotationPinsAndLibrary& pinsAndLibrary() { return *m_pinsAndLibrary; }
    // The editor tracked now, if any.
    AnnotationWindow* editor() const;
    void setAlert(Alert alert) { m_alert = std::move(alert); }

    // Opens an editor on `image`. Its commits go to the library under `libraryEntryID` (none:
    // a new entry on the first commit) with `imageData` as the stored picture.
    void showAnnotation(const QImage& image, const QByteArray& imageData,
        const std::optional<ScreenshotAnnotationDocument>& document,
        const std::optional<QString>& libraryEntryID, AnnotationLibraryEntry::Source source,
        const std::optional<FocusReturnTarget>& focusReturnTarget);
    // The built-in: an editor on the latest capture.
    void annotateLastScreenshot(const std::optional<FocusReturnTarget>& focusReturnTarget);
    // A capture whose chosen action is annotate.
    void annotateCapturedScreenshot(const QByteArray& imageData);
    // Reopens a library entry with its elements; later commits update that entry.
    void resumeAnnotationLibraryEntry(const QString& entryID);
    // A pin's Annotate button: an editor whose annotations never reach the library.
    void annotatePinnedImage(const QImage& image, const std::optional<FocusReturnTarget>& focusReturnTarget);

signals:
    // An editor's commit changed the library.
    void libraryChanged();

private:
    AnnotationWindow* openEditor(const QImage& image,
        const std::optional<ScreenshotAnnotationDocument>& document,
        const std::optional<FocusReturnTarget>& focusReturnTarget);
    // The latest capture decoded, or nothing after the alert was shown.
    std::optional<std::pair<QImage, QByteArray>> latestCapture(
        const QString& missingTitle, const QString& undecodableTitle);
    void alert(const QString& message, const QString& informative);

    AppServices& m_services;
    ClipboardPlatform& m_clipboardPlatform;
    CaptureWiring& m_capture;
    std::unique_ptr<AnnotationLibrary> m_library;
    std::unique_ptr<AnnotationPinsAndLibrary> m_pinsAndLibrary;
    QPointer<AnnotationWindow> m_editor; // the tracked one
    QList<QPointer<AnnotationWindow>> m_editors; // every one still open
    Alert m_alert;
    // The editors' saved files are written here: an editor closed meanwhile waits for nothing.
    SerialQueue m_saves { QStringLiteral("com.quorvel.annotation-save") };
};

} // namespace quorvel
