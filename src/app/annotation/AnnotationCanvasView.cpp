/*
 * Turns mouse and keyboard input into edits of an annotation document and paints the result. A
 * press first commits any open input field, then starts a badge drag, a new badge, a text field or
 * a drawing gesture, depending on the tool. Moves change only a draft or the gesture; the release
 * turns it into one recorded document, so a whole drag is one history entry. Painting puts the
 * cached layers down first and the floating element on top. The geometry's y axis runs upward from
 * the bottom and the widget's downward from the top, so coordinates are flipped by the widget's
 * height in between.
 */
#include "app/annotation/AnnotationCanvasView.h"

#include "app/annotation/AnnotationCanvasLayers.h"
#include "core/annotation/AnnotationPainter.h"
#include "core/annotation/DecimalText.h"
#include "core/annotation/ScreenshotAnnotationRenderer.h"
#include "core/l10n/L10n.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QUuid>

#include <cmath>

namespace quorvel {
namespace {

// A click this close to a badge's centre, in canvas units, grabs the badge.
constexpr double stepHitRadius = 18;

QString newElementID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QFont fieldFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// The preview of a mosaic area: the pixels are pixelated only once the area is committed.
void paintMosaicGuide(QPainter& painter, const AnnotationRect& area, double canvasHeight, const QColor& color)
{
    const AnnotationRect r = area.normalized();
    // Flips the y axis: on a canvas 600 high, an area with y 100 and height 50 starts 450 below
    // the top.
    const QRectF rect(r.x, canvasHeight - (r.y + r.height), r.width, r.height);
    painter.fillRect(rect, QColor::fromRgbF(0, 0, 0, 0.22f));
    QColor outline = color;
    outline.setAlphaF(0.86f);
    QPen pen(outline, 2);
    pen.setDashPattern({ 5.0 / 2, 4.0 / 2 }); // in pen widths
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
}

} // namespace

AnnotationCanvasView::AnnotationCanvasView(
    QImage image, ScreenshotAnnotationDocument document, QWidget* parent)
    : QWidget(parent)
    , m_layers(std::make_unique<AnnotationCanvasLayers>(std::move(image)))
    , m_history(std::move(document))
{
    // Key presses arrive only with the focus, which a click or the Tab key can give under this
    // policy.
    setFocusPolicy(Qt::StrongFocus);
    // Painting fills the whole widget in this mode, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

AnnotationCanvasView::~AnnotationCanvasView() = default;

const QImage& AnnotationCanvasView::image() const
{
    return m_layers->image();
}

void AnnotationCanvasView::setEdgeToEdge(bool edgeToEdge)
{
    m_edgeToEdge = edgeToEdge;
    // Edge to edge nothing but the image is painted, and what lies under the view shows around it.
    setAttribute(Qt::WA_OpaquePaintEvent, !edgeToEdge);
    update();
}

// Built anew from the current widget size at each call, so a resize leaves nothing outdated
// behind.
AnnotationCanvasGeometry AnnotationCanvasView::canvasGeometry() const
{
    return AnnotationCanvasGeometry(width(), height(), document().canvasSize, m_edgeToEdge);
}

// Empty when the position lies outside the image; the mouse handlers rely on that.
std::optional<AnnotationPoint> AnnotationCanvasView::imagePointAt(QPointF position) const
{
    return canvasGeometry().imagePoint({ position.x(), height() - position.y() });
}

// In a view 400 high, a rectangle with y 50 and height 30 gets its top at 400 - 80 = 320.
QRectF AnnotationCanvasView::toView(const AnnotationRect& rect) const
{
    return { rect.x, height() - (rect.y + rect.height), rect.width, rect.height };
}

// The inverse of toView(): a top of 320 and a height of 30 give a bottom of 350, and so y 50
// again.
AnnotationRect AnnotationCanvasView::fromView(const QRectF& rect) const
{
    return { rect.x(), height() - rect.bottom(), rect.width(), rect.height() };
}

// Input that was typed is kept and committed, while a half-drawn shape or an unfinished badge drag
// is thrown away.
void AnnotationCanvasView::setTool(AnnotationTool tool)
{
    m_tool = tool;
    commitActiveTextField();
    commitActiveStepField();
    endGestures();
    m_draggingStepID.reset();
    m_draggingStepStart.reset();
    update();
}

void AnnotationCanvasView::endGestures()
{
    m_gesture.clear();
    // Listeners were told of the draft while the badge moved, so they have to hear that it is gone
    // as well.
    if (m_draft) {
        m_draft.reset();
        emit documentChanged();
    }
}

// Takes its own copy of the document, which matters when the draft itself is passed in: the reset
// below destroys that one. The repaint happens even if the history does not take the document,
// since a draft may have vanished from view.
void AnnotationCanvasView::record(ScreenshotAnnotationDocument document)
{
    m_draft.reset();
    if (m_history.push(std::move(document)))
        emit documentChanged();
    update();
}

void AnnotationCanvasView::append(const ScreenshotAnnotationElement& element)
{
    ScreenshotAnnotationDocument edited = document();
    edited.append(element);
    record(std::move(edited));
}

// An open field uses up the undo: typed text is committed, a step number is dropped, and the
// history does not step back. Only without a field is the last recorded change undone.
bool AnnotationCanvasView::undoLast()
{
    if (m_textField) {
        commitActiveTextField();
        return true;
    }
    if (m_stepField) {
        discardActiveStepField();
        return true;
    }
    endGestures();
    const bool undone = m_history.undo();
    // Needed even when there is nothing to undo, because ending a gesture removes its preview.
    update();
    if (undone)
        emit documentChanged();
    return undone;
}

// Unlike undoing, this commits open fields and still goes on to the redo.
bool AnnotationCanvasView::redoLast()
{
    commitActiveTextField();
    commitActiveStepField();
    endGestures();
    const bool redone = m_history.redo();
    if (redone) {
        update();
        emit documentChanged();
    }
    return redone;
}

std::optional<ScreenshotAnnotationElement> AnnotationCanvasView::stepHit(AnnotationPoint point) const
{
    const QList<ScreenshotAnnotationElement>& elements = document().elements;
    // Runs from the last element to the first, so where badges overlap the one added later is
    // grabbed. For a badge at (100, 100), a click at (110, 114) is about 17.2 away and hits; one
    // at (110, 115) is about 18.03 away and misses.
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        if (it->kind != ScreenshotAnnotationElement::Kind::stepNumber || !it->point)
            continue;
        if (std::hypot(it->point->x - point.x, it->point->y - point.y) <= stepHitRadius)
            return *it;
    }
    return std::nullopt;
}

void AnnotationCanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    press(event->position(), 1);
}

// Qt sends this event in place of the second press, after the first click has been handled in
// full. With the step tool on an empty spot, the first click therefore adds a badge and the second
// opens its number field.
void AnnotationCanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    press(event->position(), 2);
}

void AnnotationCanvasView::press(QPointF position, int clickCount)
{
    setFocus(Qt::MouseFocusReason);
    // Comes before the test for the image, so a click beside the image also commits what was
    // typed. Taking the focus may already have committed a field; these calls then find none.
    commitActiveTextField();
    commitActiveStepField();
    // Forgets the last preview, so that the first frame of the new gesture repaints the whole
    // view.
    m_previewArea = QRect();
    m_previewDims = false;
    const std::optional<AnnotationPoint> point = imagePointAt(position);
    if (!point)
        return;
    switch (m_tool) {
    case AnnotationTool::stepNumber:
        if (const std::optional<ScreenshotAnnotationElement> step = stepHit(*point)) {
            if (clickCount >= 2) {
                beginStepField(*step);
            } else {
                m_draggingStepID = step->id;
                // Kept for the release, which compares it with the draft to tell a drag from a
                // mere click.
                m_draggingStepStart = document();
            }
        } else {
            ScreenshotAnnotationDocument edited = document();
            edited.appendStepNumber(newElementID(), *point, m_color);
            record(std::move(edited));
        }
        break;
    case AnnotationTool::freehand:
        m_gesture.beginFreehand(*point);
        break;
    case AnnotationTool::text:
        beginTextField(*point);
        break;
    default:
        m_gesture.beginShape(*point);
        break;
    }
    update();
}

void AnnotationCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<AnnotationPoint> point = imagePointAt(event->position());
    if (m_draggingStepID) {
        if (!point)
            return;
        // The move goes into a draft and not into the history, which gets a single entry at the
        // release. Outside the image the badge keeps its last place.
        ScreenshotAnnotationDocument moved = document();
        moved.moveStepNumber(*m_draggingStepID, *point);
        m_draft = std::move(moved);
        emit documentChanged();
        updatePreview();
    } else if (m_gesture.isFreehand()) {
        // Repaints only if the gesture accepted the point.
        if (point && m_gesture.addFreehandPoint(*point))
            updatePreview();
    } else if (m_gesture.isShape()) {
        // Outside the image the shape keeps its last point inside.
        if (point)
            m_gesture.moveShape(*point);
        updatePreview();
    }
}

void AnnotationCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const std::optional<AnnotationPoint> point = imagePointAt(event->position());
    if (m_draggingStepID) {
        // A click without movement records nothing.
        if (m_draft && m_draggingStepStart && !(*m_draft == *m_draggingStepStart))
            record(*m_draft);
        else
            endGestures();
        m_draggingStepID.reset();
        m_draggingStepStart.reset();
    } else if (m_gesture.inProgress()) {
        if (point) {
            if (m_gesture.isFreehand())
                m_gesture.addFreehandPoint(*point);
            else
                m_gesture.moveShape(*point);
        }
        // The minimum distance applies only here; the preview uses 0. A tiny stroke can thus be
        // seen while drawing and still leave no element.
        const std::optional<ScreenshotAnnotationElement> element = m_gesture.element(
            m_tool, m_color, m_dashedStroke, AnnotationGesture::minimumDistance, newElementID());
        // Cleared before the element is appended, so it is not painted both as a preview and as
        // part of the document.
        m_gesture.clear();
        if (element)
            append(*element);
    }
    update();
}

void AnnotationCanvasView::keyPressEvent(QKeyEvent* event)
{
    const std::optional<AnnotationKeyboardShortcut> shortcut
        = AnnotationKeyboardShortcut::forKey(event->key(), event->modifiers());
    // A shortcut counts as handled only if the callback says so; otherwise the event is ignored
    // and Qt passes it on to the parent widget.
    if (shortcut && m_onKeyboardShortcut && m_onKeyboardShortcut(*shortcut)) {
        event->accept();
        return;
    }
    event->ignore();
}

bool AnnotationCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+C and Ctrl+S reach the editor's Copy and Save while a field is typed in, as they
    // would from the canvas; the field keeps every other key.
    if (event->type() == QEvent::ShortcutOverride && (watched == m_textField || watched == m_stepField)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be Ctrl alone, so Ctrl+Shift+S stays with the field. Returning true
        // keeps the field from claiming the key itself.
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_C || key->key() == Qt::Key_S)) {
            event->ignore(); // not overridden: the shortcut runs
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QLineEdit* AnnotationCanvasView::openField(
    const QRectF& frame, const QString& text, void (AnnotationCanvasView::*commit)())
{
    auto* field = new QLineEdit(text, this);
    // Return commits even untouched text, which editingFinished alone does not report.
    connect(field, &QLineEdit::returnPressed, this, commit);
    // Return triggers both signals. The commit methods forget their field first, so the second
    // call finds nothing to do.
    connect(field, &QLineEdit::editingFinished, this, commit);
    field->setGeometry(frame.toAlignedRect());
    field->installEventFilter(this);
    field->show();
    field->setFocus(Qt::OtherFocusReason);
    // With everything selected, the first key typed replaces the initial text.
    field->selectAll();
    return field;
}

void AnnotationCanvasView::dismissField(QLineEdit* field)
{
    field->removeEventFilter(this);
    // Taking the focus first, so that the field's end of editing finds itself forgotten.
    if (field->hasFocus())
        setFocus(Qt::OtherFocusReason);
    field->hide();
    // Deleted later because this often runs inside a signal of the field itself, which must
    // survive until that signal returns.
    field->deleteLater();
}

void AnnotationCanvasView::beginTextField(AnnotationPoint point)
{
    // A new field never drops the text typed into an open one.
    commitActiveTextField();
    // Remembered as the fixed starting point from which fitTextField() works out each later size.
    m_textFieldOpened = canvasGeometry().textFieldFrame(point);
    QLineEdit* field = openField(
        toView(m_textFieldOpened), L10n::tr(L10nKey::toolText), &AnnotationCanvasView::commitActiveTextField);
    field->setFont(fieldFont(15, QFont::DemiBold));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: rgba(255, 255, 255, 230); color: %1; }")
                             .arg(AnnotationColors::color(m_color).name()));
    field->setObjectName(QStringLiteral("annotationTextField"));
    // The field grows downward for later lines: the line being typed stays on the first one.
    field->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Must be set before fitTextField() runs, which does nothing without a field.
    m_textField = field;
    connect(field, &QLineEdit::textChanged, this, &AnnotationCanvasView::fitTextField);
    // The signal reports only later changes, so the initial text needs this one call.
    fitTextField();
}

// Measures the text at the width it will have on the canvas, then derives the frame from the
// opening one, not from the current one. Repeated edits therefore cannot make it drift, and it can
// shrink again when text is removed.
void AnnotationCanvasView::fitTextField()
{
    const AnnotationCanvasGeometry geometry = canvasGeometry();
    if (!m_textField || !(geometry.scale() > 0))
        return;
    const double width = geometry.textElementRect(m_textFieldOpened).width;
    const double height = AnnotationPainter::textHeight(m_textField->text(), width);
    m_textField->setGeometry(
        toView(geometry.textFieldFrameHolding(m_textFieldOpened, height)).toAlignedRect());
}

void AnnotationCanvasView::commitActiveTextField()
{
    if (m_committingText || !m_textField)
        return;
    m_committingText = true;
    QLineEdit* field = m_textField;
    // Forgotten before it is dismissed: losing the focus makes the field report the end of
    // editing, which calls this method again. The flag guards against the same re-entry.
    m_textField = nullptr;
    const QString text = field->text().trimmed();
    // The frame is read before the field goes. It reflects the fitted size, so the element takes
    // the height that the text needed.
    const AnnotationRect frame = fromView(field->geometry());
    dismissField(field);
    if (!text.isEmpty()) {
        append(ScreenshotAnnotationElement::textBox(
            newElementID(), canvasGeometry().textElementRect(frame), text, m_color));
    }
    m_committingText = false;
}

void AnnotationCanvasView::beginStepField(const ScreenshotAnnotationElement& step)
{
    if (!step.point)
        return;
    discardActiveStepField();
    const QRectF frame = toView(canvasGeometry().stepFieldFrame(*step.point));
    // A badge without a number starts at 1.
    QLineEdit* field = openField(
        frame, QString::number(step.number.value_or(1)), &AnnotationCanvasView::commitActiveStepField);
    field->setFont(fieldFont(13, QFont::Bold));
    field->setAlignment(Qt::AlignCenter);
    field->setObjectName(QStringLiteral("annotationStepField"));
    m_stepField = field;
    m_stepFieldID = step.id;
}

void AnnotationCanvasView::commitActiveStepField()
{
    if (m_committingStep || !m_stepField)
        return;
    m_committingStep = true;
    QLineEdit* field = m_stepField;
    m_stepField = nullptr;
    const QString id = std::exchange(m_stepFieldID, QString());
    // Unreadable input becomes 0 and is dropped with zero and negative numbers: "7" is applied,
    // while "abc" and "0" leave the badge as it was.
    const qint64 number = parseDecimalInteger(field->text().trimmed()).value_or(0);
    dismissField(field);
    if (number >= 1) {
        ScreenshotAnnotationDocument edited = document();
        if (edited.updateStepNumber(id, number))
            record(std::move(edited));
    }
    m_committingStep = false;
}

void AnnotationCanvasView::discardActiveStepField()
{
    if (!m_stepField)
        return;
    QLineEdit* field = m_stepField;
    // Cleared first, so that the end of editing raised by the dismissal finds no field and commits
    // nothing.
    m_stepField = nullptr;
    m_stepFieldID.clear();
    dismissField(field);
}

void AnnotationCanvasView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const AnnotationCanvasGeometry geometry = canvasGeometry();
    const QRectF fitted = toView(geometry.fittedRect());
    if (!m_edgeToEdge) {
        painter.fillRect(rect(), palette().window());
        painter.fillRect(fitted.adjusted(-1, -1, 1, 1), QColor::fromRgbF(0, 0, 0, 0.08f));
    }
    m_layers->paint(painter, fitted.toAlignedRect(), devicePixelRatioF(), layerDocument());
    paintPreview(painter, geometry);
}

// The one element drawn above the layers: the dragged badge as it stands in the draft, or else the
// gesture's current shape. The shape has an empty ID because this copy is never recorded.
std::optional<ScreenshotAnnotationElement> AnnotationCanvasView::floatingElement() const
{
    if (m_draggingStepID && m_draft) {
        for (const ScreenshotAnnotationElement& element : m_draft->elements) {
            if (element.id == *m_draggingStepID)
                return element;
        }
    }
    return m_gesture.element(m_tool, m_color, m_dashedStroke, 0, QString());
}

ScreenshotAnnotationDocument AnnotationCanvasView::layerDocument() const
{
    // A badge being dragged floats over the others, so the layer under it stays as it was.
    if (!m_draggingStepID || !m_draft)
        return document();
    // The draft differs from one frame to the next only in the dragged badge. Without it the
    // document compares equal each time, so the cached annotated layer is reused throughout the
    // drag.
    ScreenshotAnnotationDocument under = *m_draft;
    under.removeElement(*m_draggingStepID);
    return under;
}

QRect AnnotationCanvasView::previewArea() const
{
    const std::optional<ScreenshotAnnotationElement> preview = floatingElement();
    if (!preview)
        return {};
    AnnotationRect bounds;
    // Needs at least one point; the callers pass two or check the path first.
    auto boundsOf = [](const QList<AnnotationPoint>& points) {
        AnnotationPoint low = points.first();
        AnnotationPoint high = points.first();
        for (const AnnotationPoint& p : points) {
            low = { std::min(low.x, p.x), std::min(low.y, p.y) };
            high = { std::max(high.x, p.x), std::max(high.y, p.y) };
        }
        return AnnotationRect::fromCorners(low, high);
    };
    if (preview->rect)
        bounds = preview->rect->normalized();
    else if (preview->start && preview->end)
        bounds = boundsOf({ *preview->start, *preview->end });
    else if (preview->path && !preview->path->isEmpty())
        bounds = boundsOf(*preview->path);
    else if (preview->point)
        bounds = { preview->point->x, preview->point->y, 0, 0 };
    // Room for the stroke, an arrow's barbs, a badge's radius and the antialiased edge, in canvas
    // units.
    constexpr double margin = 16;
    const AnnotationCanvasGeometry geometry = canvasGeometry();
    const AnnotationPoint low = geometry.viewPoint({ bounds.x - margin, bounds.y - margin });
    const AnnotationPoint high
        = geometry.viewPoint({ bounds.x + bounds.width + margin, bounds.y + bounds.height + margin });
    // The margin above scales with the image, so at a scale of 0.25 it is only 4 view units. The
    // extra 2 are added after scaling and cover rounding at any size.
    return toView({ low.x, low.y, high.x - low.x, high.y - low.y }).toAlignedRect().adjusted(-2, -2, 2, 2);
}

void AnnotationCanvasView::updatePreview()
{
    const QRect area = previewArea();
    // The first frame repaints the whole image: a dragged badge leaves the layer under it, and
    // a highlight dims all the image outside its area. After that, what changes from one frame
    // to the next lies where the preview was and is.
    const std::optional<ScreenshotAnnotationElement> preview = floatingElement();
    // When a highlight gains or loses its area, the dimming outside it appears or vanishes, which
    // affects the whole image.
    const bool dims = preview && preview->kind == ScreenshotAnnotationElement::Kind::highlight
        && preview->rect && preview->rect->hasArea();
    if (m_previewArea.isNull() || dims != m_previewDims)
        update();
    else
        update(area.united(m_previewArea));
    m_previewArea = area;
    m_previewDims = dims;
}

void AnnotationCanvasView::paintPreview(QPainter& painter, const AnnotationCanvasGeometry& geometry)
{
    const std::optional<ScreenshotAnnotationElement> preview = floatingElement();
    if (!preview)
        return;
    const ScreenshotAnnotationDocument& current = document();
    const AnnotationRect fitted = geometry.fittedRect();
    if (preview->kind == ScreenshotAnnotationElement::Kind::highlight) {
        // The renderer's dimming, as plain rectangles around the clear area: filling a path with
        // a hole over the whole image would cost a frame of its own.
        if (!preview->rect || !preview->rect->hasArea())
            return;
        const AnnotationRect clear = preview->rect->normalized();
        const AnnotationPoint low = geometry.viewPoint({ clear.x, clear.y });
        const AnnotationPoint high = geometry.viewPoint({ clear.x + clear.width, clear.y + clear.height });
        // The rectangles of a region do not overlap, so the half-transparent fill darkens each
        // pixel only once.
        const QRegion dimmed = QRegion(toView(fitted).toAlignedRect())
            - QRegion(toView({ low.x, low.y, high.x - low.x, high.y - low.y }).toRect());
        for (const QRect& part : dimmed)
            painter.fillRect(part, QColor::fromRgbF(0, 0, 0, 0.46f));
        return;
    }
    painter.save();
    // Moves the origin to the image's top left corner: with a view 600 high and an image at y 20
    // that is 500 high, that is 80 from the top. After the scaling below, drawing is in canvas
    // units.
    painter.translate(fitted.x, height() - (fitted.y + fitted.height));
    painter.scale(geometry.scale(), geometry.scale());
    // A document of one element with the real canvas size, so the preview lands where the
    // committed element will be.
    ScreenshotAnnotationRenderer::drawAnnotations(painter, { current.canvasSize, { *preview } });
    if (preview->kind == ScreenshotAnnotationElement::Kind::mosaic && preview->rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        paintMosaicGuide(
            painter, *preview->rect, std::round(current.canvasSize.height), AnnotationColors::color(m_color));
    }
    painter.restore();
}

} // namespace quorvel
