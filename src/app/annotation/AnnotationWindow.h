#pragma once

#include "core/annotation/ScreenshotAnnotationDocument.h"
#include "core/annotation/ScreenshotExportOptions.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class AnnotationCanvasView;
class AnnotationToolbar;
class PreferenceStore;
class SerialQueue;
struct AnnotationKeyboardShortcut;

// The stand-alone annotation editor: a toolbar over a canvas. Copy puts the annotated picture
// on the clipboard as PNG only; Save writes it to a PNG file the user picks. Both render with the
// stored export effects, commit an open text field first, report the whole document to the owner
// and hand the keyboard back. The colour outlives the window in the preferences; the tool and the
// dashed switch start afresh. Closing loses what was not copied or saved. Main thread.
class AnnotationWindow : public QWidget {
    Q_OBJECT

public:
    // Filled by name.
    struct Collaborators {
        PreferenceStore* preferences = nullptr; // colour and export switches
        // Empty: a message box over the window.
        std::function<void(const QString& message, const QString& informative)> alert;
        // Where Save writes its file, off the main thread; one of the window's own when empty.
        // The owner's outlives the window, so that closing it never waits for the disk.
        SerialQueue* saves = nullptr;
    };

    // Without a document the canvas starts empty at the image's size.
    AnnotationWindow(QImage image, std::optional<ScreenshotAnnotationDocument> document,
        Collaborators collaborators, QWidget* parent = nullptr);
    ~AnnotationWindow() override;

    // Centred, in front and active, with the keyboard on the canvas.
    void present();
    // The texts in the language now in effect.
    void refreshTexts();

    AnnotationCanvasView& canvas() const { return *m_canvas; }
    AnnotationToolbar& toolbar() const { return *m_toolbar; }
    ScreenshotExportOptions exportOptions() const { return m_exportOptions; }

    void copyAnnotatedImage();
    // The owner calls it once the clipboard took the copy: only then is the copy said and committed.
    void copyTaken();
    // Opens the save dialog over the window and returns; the file is written when it is accepted.
    void saveAnnotatedImage();
    // What an accepted save dialog does with its path: renders now and returns; the status (or
    // the alert), the commit and the keyboard's return come once the file is written or failed.
    void writeAnnotatedImage(const QString& path);

signals:
    // The owner puts PNG bytes on the clipboard as "image/png" and nothing else, and calls
    // copyTaken() when the clipboard took them.
    void pngCopyRequested(const QByteArray& png);
    // The owner gives the keyboard back to the application the editor was opened over.
    void focusRestoreRequested();
    // After every successful Copy and Save, with the whole document.
    void annotationsCommitted(const ScreenshotAnnotationDocument& document);
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool handleShortcut(const AnnotationKeyboardShortcut& shortcut);
    void chooseColor(AnnotationColor color);
    void exportOptionsToggled();
    // The annotated picture, with open fields committed; empty after a failure was shown.
    std::optional<QByteArray> renderedPng(const QString& failureTitle);
    void alert(const QString& message, const QString& informative);
    void restoreFocus();

    void savedTo(const QString& path, const QString& failure);

    Collaborators m_collaborators;
    std::unique_ptr<SerialQueue> m_ownSaves; // only without the owner's
    AnnotationToolbar* m_toolbar;
    AnnotationCanvasView* m_canvas;
    ScreenshotExportOptions m_exportOptions;
};

} // namespace quorvel
