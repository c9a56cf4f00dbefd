/*
 * Records a drag on the canvas and turns it into an annotation element. A begin call starts either
 * a shape, held as its start and current points, or a pen stroke, held as a list of points, and
 * move or add calls extend only the kind that was begun. element() reads the gesture without
 * ending it, so it stays in progress until clear() or the next begin call.
 */
#include "core/annotation/AnnotationGesture.h"

#include <cmath>

namespace quorvel {
namespace {

double distanceBetween(AnnotationPoint a, AnnotationPoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

void AnnotationGesture::beginShape(AnnotationPoint point)
{
    // Dropping whatever was in progress keeps a shape and a stroke from existing together.
    clear();
    // Both points start out equal, so a click without a drag spans 0 and makes no element for any
    // positive minimum.
    m_start = point;
    m_current = point;
}

void AnnotationGesture::moveShape(AnnotationPoint point)
{
    if (m_start)
        m_current = point;
}

void AnnotationGesture::beginFreehand(AnnotationPoint point)
{
    clear();
    m_freehandPath = QList<AnnotationPoint> { point };
}

bool AnnotationGesture::addFreehandPoint(AnnotationPoint point)
{
    if (!m_freehandPath)
        return false;
    // The distance is taken from the last kept point, not the last one offered, so slow movement
    // still adds up. Along a line from 0, a point at 0.5 is dropped and the next at 0.8 is kept.
    if (!m_freehandPath->isEmpty() && distanceBetween(m_freehandPath->constLast(), point) < freehandSpacing)
        return false;
    m_freehandPath->append(point);
    return true;
}

void AnnotationGesture::clear()
{
    m_start.reset();
    m_current.reset();
    m_freehandPath.reset();
}

double AnnotationGesture::pathLength(const QList<AnnotationPoint>& path)
{
    double length = 0;
    for (qsizetype i = 1; i < path.size(); ++i)
        length += distanceBetween(path[i - 1], path[i]);
    return length;
}

// The minimumDistance parameter hides the class constant of that name, so the caller's value
// decides.
std::optional<ScreenshotAnnotationElement> AnnotationGesture::element(
    AnnotationTool tool, AnnotationColor color, bool dashed, double minimumDistance, const QString& id) const
{
    // A recorded stroke becomes a freehand element whatever tool is passed.
    if (m_freehandPath) {
        if (pathLength(*m_freehandPath) < minimumDistance)
            return std::nullopt;
        return ScreenshotAnnotationElement::freehand(id, *m_freehandPath, color);
    }
    if (!m_start || !m_current)
        return std::nullopt;
    const double dx = m_current->x - m_start->x;
    const double dy = m_current->y - m_start->y;
    // With a minimum of 3, a drag of 10 by 2 is too flat for a box, but its length of about 10.2
    // is enough for a line.
    const bool spansBox = std::abs(dx) >= minimumDistance && std::abs(dy) >= minimumDistance;
    const bool spansLine = std::hypot(dx, dy) >= minimumDistance;
    // A drag can run in any direction, so boxes use normalized corners. Arrows and lines take the
    // raw points below, which keeps the direction of the drag.
    const AnnotationRect box = AnnotationRect::fromCorners(*m_start, *m_current).normalized();
    const std::optional<bool> dashMark = dashed ? std::optional<bool>(true) : std::nullopt;
    using Element = ScreenshotAnnotationElement;
    switch (tool) {
    case AnnotationTool::rectangle:
        return spansBox ? std::optional(Element::rectangle(id, box, color, dashMark)) : std::nullopt;
    case AnnotationTool::ellipse:
        return spansBox ? std::optional(Element::ellipse(id, box, color, dashMark)) : std::nullopt;
    case AnnotationTool::highlight:
        return spansBox ? std::optional(Element::highlight(id, box, color)) : std::nullopt;
    case AnnotationTool::mosaic:
        return spansBox ? std::optional(Element::mosaic(id, box, color)) : std::nullopt;
    case AnnotationTool::arrow:
        return spansLine ? std::optional(Element::arrow(id, *m_start, *m_current, color, dashMark))
                         : std::nullopt;
    case AnnotationTool::line:
        return spansLine ? std::optional(Element::line(id, *m_start, *m_current, color, dashMark))
                         : std::nullopt;
    // Freehand gets here only when a shape was dragged instead of a stroke, so there is no path to
    // build from.
    case AnnotationTool::freehand:
    case AnnotationTool::text:
    case AnnotationTool::stepNumber:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace quorvel
