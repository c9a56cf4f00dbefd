/*
 * Turns a document's elements into QPainter calls. drawAnnotations lays the dimming down first,
 * then hands each element to drawElement, which checks that the optional fields its kind needs are
 * there before a helper dereferences them; an element lacking one is skipped silently. Geometry
 * stays in canvas units, y up, until the toPicture overloads flip it against the stored picture
 * height. The two static functions need no painter: textHeight shares its line layout with
 * drawText, so measured and drawn text agree, and arrowGeometry supplies the head that drawArrow
 * fills.
 */
#include "core/annotation/AnnotationPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace quorvel {
namespace {

using Kind = ScreenshotAnnotationElement::Kind;

QPen strokePen(const QColor& color, Qt::PenCapStyle cap, Qt::PenJoinStyle join, bool dashed)
{
    QPen pen(color, AnnotationPainter::strokeWidth, Qt::SolidLine, cap, join);
    // With a stroke of 4 the pattern is 2.5 and 1.75, which gives 10 units on and 7 off.
    if (dashed) // Qt measures dashes in pen widths
        pen.setDashPattern({ AnnotationPainter::dashOn / AnnotationPainter::strokeWidth,
            AnnotationPainter::dashOff / AnnotationPainter::strokeWidth });
    return pen;
}

QFont annotationFont(double pixelSize, QFont::Weight weight)
{
    QFont font;
    // QFont takes whole pixels, so a fraction is cut off. A pixel size, unlike a point size, does
    // not change with the device's DPI.
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setWeight(weight);
    return font;
}

constexpr double textPixelSize = 18;

// Lays the text out in lines at most `width` wide, from the top down, until the lines pass
// `enough`; how far down they reach.
double layOutText(QTextLayout& layout, double width, double enough)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && y < enough; line = layout.createLine()) {
        line.setLineWidth(std::max(width, 0.0));
        line.setPosition({ 0, y });
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

// The painter is kept by reference and not owned, so it must outlive this object.
AnnotationPainter::AnnotationPainter(QPainter& painter, double pictureHeight)
    : m_painter(painter)
    , m_height(pictureHeight)
{
}

QPointF AnnotationPainter::toPicture(AnnotationPoint point) const
{
    return { point.x, m_height - point.y };
}

// The upper canvas edge becomes the top: y 10 and height 20 in a picture 100 high give top 70.
// Normalizing first keeps a rectangle dragged backwards from getting a negative size.
QRectF AnnotationPainter::toPicture(const AnnotationRect& rect) const
{
    const AnnotationRect r = rect.normalized();
    return { r.x, m_height - (r.y + r.height), r.width, r.height };
}

std::optional<AnnotationPainter::ArrowGeometry> AnnotationPainter::arrowGeometry(
    AnnotationPoint start, AnnotationPoint end)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double squared = dx * dx + dy * dy;
    // Written as a negation so that NaN coordinates are turned away along with a zero length,
    // before the divisions below.
    if (!(squared > 0))
        return std::nullopt;
    const double length = std::sqrt(squared);
    // The head is 22% of the length, held between 12 and 28, but never more than 45% of the arrow:
    // length 100 gives 22, length 200 gives 28, and length 20 gives 9 rather than 12.
    const double head = std::min(0.45 * length, std::max(12.0, std::min(0.22 * length, 28.0)));
    const double ux = dx / length;
    const double uy = dy / length;
    const AnnotationPoint base { end.x - ux * head, end.y - uy * head };
    const double halfWidth = 0.3 * head;
    // The unit direction turned a quarter turn, scaled to half the head's width; a head 20 long is
    // 12 across at its base.
    const double nx = -uy * halfWidth;
    const double ny = ux * halfWidth;
    return ArrowGeometry { end, { base.x + nx, base.y + ny }, { base.x - nx, base.y - ny } };
}

void AnnotationPainter::drawAnnotations(const ScreenshotAnnotationDocument& document)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    drawHighlightMask(document);
    for (const ScreenshotAnnotationElement& element : document.elements) {
        // Each element gets its own saved state, so the pen, brush and font one helper sets do not
        // reach the next element.
        m_painter.save();
        drawElement(element);
        m_painter.restore();
    }
    m_painter.restore();
}

void AnnotationPainter::drawHighlightMask(const ScreenshotAnnotationDocument& document)
{
    QPainterPath mask;
    // Under the odd-even rule a point in the canvas rectangle alone is dimmed, and one that also
    // lies in a single highlight stays clear. Where two highlights overlap the count is three, so
    // that part is dimmed.
    mask.setFillRule(Qt::OddEvenFill);
    bool any = false;
    for (const ScreenshotAnnotationElement& element : document.elements) {
        if (element.kind != Kind::highlight || !element.rect || !element.rect->hasArea())
            continue;
        // The canvas rectangle joins the path only with the first usable highlight; a document
        // without one is not dimmed at all.
        if (!any)
            mask.addRect(
                toPicture(AnnotationRect { 0, 0, document.canvasSize.width, document.canvasSize.height }));
        mask.addRect(toPicture(*element.rect));
        any = true;
    }
    if (any)
        m_painter.fillPath(mask, QColor::fromRgbF(0, 0, 0, 0.46f));
}

void AnnotationPainter::drawElement(const ScreenshotAnnotationElement& element)
{
    const QColor color = AnnotationColors::color(element.color);
    switch (element.kind) {
    case Kind::rectangle:
    case Kind::ellipse:
        if (element.rect && element.rect->hasArea())
            strokeFrame(element, element.kind == Kind::ellipse);
        break;
    case Kind::arrow:
        if (element.start && element.end)
            drawArrow(element);
        break;
    case Kind::line:
        if (element.start && element.end)
            drawLine(element);
        break;
    case Kind::text:
        if (element.rect && element.text)
            drawText(*element.rect, *element.text, color);
        break;
    case Kind::stepNumber:
        if (element.point && element.number)
            drawStepNumber(*element.point, *element.number, color);
        break;
    case Kind::freehand:
        if (element.path && element.path->size() >= 2)
            drawFreehand(*element.path, color);
        break;
    case Kind::highlight:
    case Kind::mosaic:
        break; // the dimming and the pixelated base stand for them
    }
}

void AnnotationPainter::strokeFrame(const ScreenshotAnnotationElement& element, bool ellipse)
{
    m_painter.setPen(strokePen(
        AnnotationColors::color(element.color), Qt::FlatCap, Qt::MiterJoin, element.dashed.value_or(false)));
    // A brush left set by the caller would otherwise fill the frame and cover what it surrounds.
    m_painter.setBrush(Qt::NoBrush);
    const QRectF frame = toPicture(*element.rect);
    if (ellipse)
        m_painter.drawEllipse(frame);
    else
        m_painter.drawRect(frame);
}

void AnnotationPainter::drawLine(const ScreenshotAnnotationElement& element)
{
    m_painter.setPen(strokePen(
        AnnotationColors::color(element.color), Qt::RoundCap, Qt::MiterJoin, element.dashed.value_or(false)));
    m_painter.drawLine(toPicture(*element.start), toPicture(*element.end));
}

void AnnotationPainter::drawArrow(const ScreenshotAnnotationElement& element)
{
    const QColor color = AnnotationColors::color(element.color);
    const bool dashed = element.dashed.value_or(false);
    const std::optional<ArrowGeometry> head = arrowGeometry(*element.start, *element.end);
    AnnotationPoint shaftEnd = *element.end;
    // The midpoint of the barbs is the head's base, since they lie equally far on either side of
    // it.
    if (dashed && head) // a dashed shaft stops at the head's base, so the head stays solid
        shaftEnd = { (head->leftBarb.x + head->rightBarb.x) / 2, (head->leftBarb.y + head->rightBarb.y) / 2 };
    m_painter.setPen(strokePen(color, Qt::RoundCap, Qt::RoundJoin, dashed));
    m_painter.drawLine(toPicture(*element.start), toPicture(shaftEnd));
    if (!head)
        return;
    // The outline is centred on the triangle's edge, so it widens the head by 2 units all round
    // and rounds its corners.
    m_painter.setPen(strokePen(color, Qt::RoundCap, Qt::RoundJoin, false));
    m_painter.setBrush(color);
    const QPointF triangle[]
        = { toPicture(head->tip), toPicture(head->leftBarb), toPicture(head->rightBarb) };
    m_painter.drawPolygon(triangle, 3, Qt::WindingFill);
}

void AnnotationPainter::drawText(const AnnotationRect& rect, const QString& text, const QColor& color)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    const QRectF frame = toPicture(rect);
    // Every line is drawn, those the frame is too short for below it on a longer plate: what
    // was typed is never lost, at worst the picture's edge cuts it. Lines past that edge are
    // not laid out.
    QTextLayout layout(trimmed, annotationFont(textPixelSize, QFont::DemiBold));
    // The limit is the distance from the frame's top to the picture's bottom, or the frame's
    // height if that is more: with a picture 100 high and the top at 70, a frame 20 high gets 30.
    const double reach = layOutText(layout, frame.width(), std::max(m_height - frame.top(), frame.height()));
    QPainterPath plate;
    // The plate has to be filled before the text is drawn over it. Text reaching 44 in a frame 20
    // high makes a plate 52 high, padding included.
    plate.addRoundedRect(QRectF(frame.topLeft(), QSizeF(frame.width(), std::max(frame.height(), reach)))
                             .adjusted(-5, -4, 5, 4),
        4, 4);
    m_painter.fillPath(plate, QColor::fromRgbF(1, 1, 1, 0.88f));
    m_painter.setPen(color);
    layout.draw(&m_painter, frame.topLeft());
}

double AnnotationPainter::textHeight(const QString& text, double width)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    QTextLayout layout(trimmed, annotationFont(textPixelSize, QFont::DemiBold));
    // The infinite limit lets every line be laid out. The result leaves out the 4 units of padding
    // that drawText adds above and below.
    return layOutText(layout, width, std::numeric_limits<double>::infinity());
}

void AnnotationPainter::drawStepNumber(AnnotationPoint point, qint64 number, const QColor& color)
{
    const QPointF centre = toPicture(point);
    const QRectF badge(centre.x() - 15, centre.y() - 15, 30, 30);
    m_painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.92f), 2));
    m_painter.setBrush(color);
    m_painter.drawEllipse(badge);

    // Zero and negative numbers are shown as 1.
    const QString label = QString::number(std::max<qint64>(number, 1));
    const QFont font = annotationFont(number < 100 ? 13 : 11, QFont::Bold);
    // The ink's bounds are relative to the baseline origin, so `top` is negative for digits.
    // Subtracting `left` and `top` below centres the ink itself: for a centre y of 50, height 9
    // and top -9, the baseline is at 54.5.
    const QRectF bounds = QFontMetricsF(font).tightBoundingRect(label);
    m_painter.setFont(font);
    m_painter.setPen(Qt::white);
    m_painter.drawText(QPointF(centre.x() - bounds.width() / 2 - bounds.left(),
                           centre.y() - bounds.height() / 2 - bounds.top()),
        label);
}

void AnnotationPainter::drawFreehand(const QList<AnnotationPoint>& path, const QColor& color)
{
    QPolygonF polyline;
    polyline.reserve(path.size());
    for (AnnotationPoint point : path)
        polyline.append(toPicture(point));
    // Round joins keep the sharp turns of a hand-drawn stroke from growing miter spikes.
    m_painter.setPen(strokePen(color, Qt::RoundCap, Qt::RoundJoin, false));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPolyline(polyline);
}

} // namespace quorvel
