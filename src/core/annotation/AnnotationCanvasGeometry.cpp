/*
 * Fits a canvas into a view and converts between the two coordinate systems. The constructor works
 * out the scale and the fitted rectangle once, and the other methods derive from these without
 * changing them, so a resized view or another canvas needs a new object. Text fields are placed
 * and grown in view points, and textElementRect() brings the finished frame back to canvas units.
 */
#include "core/annotation/AnnotationCanvasGeometry.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

AnnotationCanvasGeometry::AnnotationCanvasGeometry(
    double viewWidth, double viewHeight, AnnotationSize canvas, bool edgeToEdge)
    : m_canvas(canvas)
{
    const double margin = edgeToEdge ? 0 : inset;
    // A view narrower than both margins would give a negative width; held at 0, it gives scale 0
    // and an empty image.
    const double availableWidth = std::max(viewWidth - 2 * margin, 0.0);
    const double availableHeight = std::max(viewHeight - 2 * margin, 0.0);
    // The tighter direction decides. A 432 by 232 view with inset leaves 400 by 200; an 800 by 200
    // canvas gives min(0.5, 1) = 0.5, so the image is 400 by 100 and starts at x 16, y 66.
    m_scale = std::min(
        availableWidth / std::max(canvas.width, 1.0), availableHeight / std::max(canvas.height, 1.0));
    const double width = canvas.width * m_scale;
    const double height = canvas.height * m_scale;
    m_fitted
        = { margin + (availableWidth - width) / 2, margin + (availableHeight - height) / 2, width, height };
}

std::optional<AnnotationPoint> AnnotationCanvasGeometry::imagePoint(AnnotationPoint viewPoint) const
{
    const AnnotationRect& f = m_fitted;
    // An empty fitted rectangle contains no point, so this test also keeps the scale below from
    // being zero.
    if (!(viewPoint.x >= f.x && viewPoint.x < f.x + f.width && viewPoint.y >= f.y
            && viewPoint.y < f.y + f.height))
        return std::nullopt;
    const double s = f.width / std::max(m_canvas.width, 1.0);
    return AnnotationPoint { std::min(std::max((viewPoint.x - f.x) / s, 0.0), m_canvas.width),
        std::min(std::max((viewPoint.y - f.y) / s, 0.0), m_canvas.height) };
}

AnnotationPoint AnnotationCanvasGeometry::viewPoint(AnnotationPoint canvasPoint) const
{
    return { m_fitted.x + canvasPoint.x * m_scale, m_fitted.y + canvasPoint.y * m_scale };
}

AnnotationRect AnnotationCanvasGeometry::textFieldFrame(AnnotationPoint canvasPoint) const
{
    const AnnotationPoint origin = viewPoint(canvasPoint);
    // With the image's right edge at 416, a field at x 300 has a reach of 104 and is widened to
    // 120, while one at x 100 has 304 and is cut to 220.
    const double reach = m_fitted.x + m_fitted.width - origin.x - textFieldRightMargin;
    const double width = std::clamp(reach, textFieldMinimumWidth, textFieldMaximumWidth);
    return { origin.x, origin.y, width, textFieldHeight };
}

AnnotationRect AnnotationCanvasGeometry::textFieldFrameHolding(
    const AnnotationRect& frame, double textHeight) const
{
    const double height = std::max(frame.height, std::ceil(textHeight * m_scale));
    const double imageTop = m_fitted.y + m_fitted.height;
    // The first line stays where it was typed; later lines extend below it, but not under the
    // image's lower edge, and never above its top, where the committed text would be cut away.
    double y = std::max(frame.y + frame.height - height, m_fitted.y);
    // This comes last so that the top edge wins. For an image from 0 to 100, a field 120 tall is
    // first held at y 0 and then moved to -20, which keeps its top at 100.
    if (y + height > imageTop)
        y = imageTop - height;
    return { frame.x, y, frame.width, height };
}

AnnotationRect AnnotationCanvasGeometry::stepFieldFrame(AnnotationPoint canvasPoint) const
{
    const AnnotationPoint centre = viewPoint(canvasPoint);
    return { centre.x - stepFieldWidth / 2, centre.y - stepFieldHeight / 2, stepFieldWidth, stepFieldHeight };
}

AnnotationRect AnnotationCanvasGeometry::textElementRect(const AnnotationRect& fieldFrame) const
{
    const double s = m_fitted.width / std::max(m_canvas.width, 1.0);
    if (!(s > 0)) // a view too small to show the image
        return { 0, 0, minimumTextWidth, minimumTextHeight };
    // The minimum sizes are in canvas units and so apply after the division: at scale 2 a field 30
    // high becomes 15 units and is raised to 18.
    return { (fieldFrame.x - m_fitted.x) / s, (fieldFrame.y - m_fitted.y) / s,
        std::max(fieldFrame.width / s, minimumTextWidth),
        std::max(fieldFrame.height / s, minimumTextHeight) };
}

} // namespace quorvel
