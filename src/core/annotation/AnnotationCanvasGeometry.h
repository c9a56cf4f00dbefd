#pragma once

#include "core/annotation/AnnotationPoint.h"
#include "core/annotation/AnnotationRect.h"
#include "core/annotation/AnnotationSize.h"

#include <optional>

namespace quorvel {

// Where an annotation canvas shows its image and where its fields go. Everything is y-up, like
// the canvas units: view rectangles and points are in view points measured from the view's
// lower-left corner; the view turns its own y-down positions around once, at its boundary.
class AnnotationCanvasGeometry {
public:
    static constexpr double inset = 16;
    static constexpr double textFieldHeight = 30;
    static constexpr double textFieldMinimumWidth = 120;
    static constexpr double textFieldMaximumWidth = 220;
    static constexpr double textFieldRightMargin = 12;
    static constexpr double stepFieldWidth = 44;
    static constexpr double stepFieldHeight = 26;
    static constexpr double minimumTextWidth = 28;
    static constexpr double minimumTextHeight = 18;

    // `edgeToEdge`: the image fills the view with no inset.
    AnnotationCanvasGeometry(double viewWidth, double viewHeight, AnnotationSize canvas, bool edgeToEdge);

    // View points per canvas unit; small images are enlarged without limit.
    double scale() const { return m_scale; }
    // The image, centred in the view less the inset.
    const AnnotationRect& fittedRect() const { return m_fitted; }

    // The canvas point under a view point inside the fitted image (its lower and left edges
    // inside, its upper and right edges outside), held within the canvas; nothing outside.
    std::optional<AnnotationPoint> imagePoint(AnnotationPoint viewPoint) const;
    AnnotationPoint viewPoint(AnnotationPoint canvasPoint) const;

    // The text field opened at a canvas point: the point is its lower-left corner; it reaches
    // to 12 points before the image's right edge, held between 120 and 220 points wide.
    AnnotationRect textFieldFrame(AnnotationPoint canvasPoint) const;
    // The text field opened with `frame`, grown to hold text standing `textHeight` canvas units
    // tall at this scale: its top edge stays where it was opened and it grows downward, held
    // inside the image; a field taller than the image keeps its top at the image's top.
    AnnotationRect textFieldFrameHolding(const AnnotationRect& frame, double textHeight) const;
    // The number field centred on a step badge.
    AnnotationRect stepFieldFrame(AnnotationPoint canvasPoint) const;
    // The canvas rectangle of the text committed from a field with this frame, at least 28 by
    // 18 units.
    AnnotationRect textElementRect(const AnnotationRect& fieldFrame) const;

private:
    AnnotationSize m_canvas;
    double m_scale = 0;
    AnnotationRect m_fitted;
};

} // namespace quorvel
