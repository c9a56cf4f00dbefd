#pragma once

#include "core/annotation/AnnotationCanvasGeometry.h"
#include "core/annotation/AnnotationGesture.h"
#include "core/annotation/AnnotationKeyboardShortcut.h"
#include "core/annotation/ScreenshotAnnotationHistory.h"

#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class AnnotationCanvasLayers;

// The drawing surface of both annotation editors, the editor window and the capture overlay's
// inline annotation: the image fitted into the view with the annotation over it, mouse drags,
// clicks and a few keys turned into edits, whole-document undo and redo, and the small fields in
// which text and step numbers are typed. Its arithmetic is the canvas's own, y up; positions are
// turned around once where events come in and fields go out. It draws with the renderer's
// drawing, so it shows what is exported. It never writes files or the clipboard: the owner reads
// document() when the annotation is done. Main thread.
class AnnotationCanvasView : public QWidget {
    Q_OBJECT

public:
    // Returns true when the owner handled the shortcut; otherwise the key goes on to the parent.
    using KeyboardShortcutHandler = std::function<bool(const AnnotationKeyboardShortcut&)>;

    // `document` is where the history starts: for a new annotation, an empty one of the image's
    // canvas size. The owner sizes the view.
    AnnotationCanvasView(QImage image, ScreenshotAnnotationDocument document, QWidget* parent = nullptr);
    ~AnnotationCanvasView() override;

    void setOnKeyboardShortcut(KeyboardShortcutHandler handler) { m_onKeyboardShortcut = std::move(handler); }

    AnnotationTool tool() const { return m_tool; }
    // Commits the open fields and ends any gesture without recording it. The owner's own tool
    // control is not told.
    void setTool(AnnotationTool tool);
    AnnotationColor annotationColor() const { return m_color; }
    void setAnnotationColor(AnnotationColor color) { m_color = color; }
    bool dashedStroke() const { return m_dashedStroke; }
    void setDashedStroke(bool dashed) { m_dashedStroke = dashed; }
    // True: the image fills the view with no inset, background or frame (the overlay's use).
    bool edgeToEdge() const { return m_edgeToEdge; }
    void setEdgeToEdge(bool edgeToEdge);

    const QImage& image() const;
    // The annotation as it stands, a step badge being dragged included.
    const ScreenshotAnnotationDocument& document() const { return m_draft ? *m_draft : m_history.document(); }
    const ScreenshotAnnotationHistory& history() const { return m_history; }
    AnnotationCanvasGeometry canvasGeometry() const;

    // An open text field is committed (its typed text is never lost) and an open step field is
    // discarded, each reporting true without undoing; otherwise true when an edit was undone.
    bool undoLast();
    // Commits the open fields first; true when an edit was redone.
    bool redoLast();
    void commitActiveTextField();
    void commitActiveStepField();

    QLineEdit* activeTextField() const { return m_textField; }
    QLineEdit* activeStepField() const { return m_stepField; }

signals:
    // After every change of document(): an edit, an undo, a redo, a badge moved while dragged.
    void documentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(QPointF position, int clickCount);
    std::optional<AnnotationPoint> imagePointAt(QPointF position) const;
    QRectF toView(const AnnotationRect& rect) const;
    AnnotationRect fromView(const QRectF& rect) const;

    // Clears the dragged badge's draft and records `document` in the history.
    void record(ScreenshotAnnotationDocument document);
    void append(const ScreenshotAnnotationElement& element);
    std::optional<ScreenshotAnnotationElement> stepHit(AnnotationPoint point) const;
    void endGestures();

    void beginTextField(AnnotationPoint point);
    // Grows the open text field to hold the lines its text will stand in at this zoom.
    void fitTextField();
    void beginStepField(const ScreenshotAnnotationElement& step);
    void discardActiveStepField();
    // A field over the canvas, focused with its text selected; `commit` ends it.
    QLineEdit* openField(const QRectF& frame, const QString& text, void (AnnotationCanvasView::*commit)());
    void dismissField(QLineEdit* field);

    // What is drawn over the layers: the shape being dragged, or the badge being moved.
    std::optional<ScreenshotAnnotationElement> floatingElement() const;
    // The document under it.
    ScreenshotAnnotationDocument layerDocument() const;
    void paintPreview(QPainter& painter, const AnnotationCanvasGeometry& geometry);
    // Where the dragged shape is drawn, in view pixels; a frame repaints only where it was and is.
    QRect previewArea() const;
    void updatePreview();

    std::unique_ptr<AnnotationCanvasLayers> m_layers;
    KeyboardShortcutHandler m_onKeyboardShortcut;
    AnnotationTool m_tool = AnnotationTool::rectangle;
    AnnotationColor m_color = AnnotationColor::theme;
    bool m_edgeToEdge = false;
    bool m_dashedStroke = false;
    ScreenshotAnnotationHistory m_history;
    std::optional<ScreenshotAnnotationDocument> m_draft; // while a step badge is dragged
    AnnotationGesture m_gesture;
    QRect m_previewArea;
    bool m_previewDims = false; // the last preview painted dimmed the image
    QPointer<QLineEdit> m_textField;
    AnnotationRect m_textFieldOpened; // the text field's frame as opened, y up
    QPointer<QLineEdit> m_stepField;
    QString m_stepFieldID;
    bool m_committingText = false;
    bool m_committingStep = false;
    std::optional<QString> m_draggingStepID;
    std::optional<ScreenshotAnnotationDocument> m_draggingStepStart;
};

} // namespace quorvel
