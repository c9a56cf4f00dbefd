#pragma once

#include "core/annotation/AnnotationTool.h"
#include "core/annotation/ScreenshotAnnotationElement.h"

#include <QList>

#include <optional>

namespace quorvel {

// The box, line or pen stroke being dragged on an annotation canvas, in canvas units, and the
// element it would make. At most one of the two is in progress.
class AnnotationGesture {
public:
    // Shapes smaller than this, and strokes shorter, are dropped on release.
    static constexpr double minimumDistance = 3;
    // A pen stroke keeps only points at least this far from the last one kept.
    static constexpr double freehandSpacing = 0.75;

    void beginShape(AnnotationPoint point);
    void moveShape(AnnotationPoint point);
    void beginFreehand(AnnotationPoint point);
    // True when the point was kept.
    bool addFreehandPoint(AnnotationPoint point);
    void clear();

    bool isShape() const { return m_start.has_value(); }
    bool isFreehand() const { return m_freehandPath.has_value(); }
    bool inProgress() const { return isShape() || isFreehand(); }
    const std::optional<QList<AnnotationPoint>>& freehandPath() const { return m_freehandPath; }

    // The element the gesture makes with `tool`, when it spans at least `minimumDistance`:
    // boxes need that much in both directions, lines and arrows that length, strokes that path
    // length. Text and step tools make none. `dashed` marks boxes, ellipses, arrows and lines
    // only, and is left out entirely when off.
    std::optional<ScreenshotAnnotationElement> element(AnnotationTool tool, AnnotationColor color,
        bool dashed, double minimumDistance, const QString& id) const;

    // The summed lengths of the segments; 0 for fewer than two points.
    static double pathLength(const QList<AnnotationPoint>& path);

private:
    std::optional<AnnotationPoint> m_start;
    std::optional<AnnotationPoint> m_current;
    std::optional<QList<AnnotationPoint>> m_freehandPath;
};

} // namespace quorvel
