/*
 * Builds elements of each kind. The factories go through element(), which sets id, kind and
 * colour, and mostly through framed() or stroke(), which add the geometry and the dash flag.
 * Fields a factory does not set stay nullopt, which keeps them out of the JSON and makes equally
 * built elements compare equal.
 */
#include "core/annotation/ScreenshotAnnotationElement.h"

#include <algorithm>

namespace quorvel {
namespace {

ScreenshotAnnotationElement element(QString id, ScreenshotAnnotationElement::Kind kind, AnnotationColor color)
{
    ScreenshotAnnotationElement made;
    made.id = std::move(id);
    made.kind = kind;
    made.color = color;
    return made;
}

// Shared by the kinds described by a rectangle. The rectangle is stored as given, without
// normalising it; mosaicRects() does that for mosaics when it collects them.
ScreenshotAnnotationElement framed(QString id, ScreenshotAnnotationElement::Kind kind, AnnotationRect rect,
    AnnotationColor color, std::optional<bool> dashed)
{
    ScreenshotAnnotationElement made = element(std::move(id), kind, color);
    made.rect = rect;
    made.dashed = dashed;
    return made;
}

ScreenshotAnnotationElement stroke(QString id, ScreenshotAnnotationElement::Kind kind, AnnotationPoint start,
    AnnotationPoint end, AnnotationColor color, std::optional<bool> dashed)
{
    ScreenshotAnnotationElement made = element(std::move(id), kind, color);
    made.start = start;
    made.end = end;
    made.dashed = dashed;
    return made;
}

} // namespace

using Element = ScreenshotAnnotationElement;

Element Element::rectangle(QString id, AnnotationRect rect, AnnotationColor color, std::optional<bool> dashed)
{
    return framed(std::move(id), Kind::rectangle, rect, color, dashed);
}

Element Element::ellipse(QString id, AnnotationRect rect, AnnotationColor color, std::optional<bool> dashed)
{
    return framed(std::move(id), Kind::ellipse, rect, color, dashed);
}

Element Element::arrow(
    QString id, AnnotationPoint start, AnnotationPoint end, AnnotationColor color, std::optional<bool> dashed)
{
    return stroke(std::move(id), Kind::arrow, start, end, color, dashed);
}

Element Element::line(
    QString id, AnnotationPoint start, AnnotationPoint end, AnnotationColor color, std::optional<bool> dashed)
{
    return stroke(std::move(id), Kind::line, start, end, color, dashed);
}

Element Element::textBox(QString id, AnnotationRect rect, QString text, AnnotationColor color)
{
    // The nullopt leaves the dash flag unset, which is not the same as false when elements are
    // compared or written.
    Element made = framed(std::move(id), Kind::text, rect, color, std::nullopt);
    made.text = std::move(text);
    return made;
}

Element Element::stepNumber(QString id, AnnotationPoint point, qint64 number, AnnotationColor color)
{
    Element made = element(std::move(id), Kind::stepNumber, color);
    made.point = point;
    // A number of 0 or -3 becomes 1 here. The clamp belongs to this factory, and code that assigns
    // `number` directly has to keep its own range.
    made.number = std::max<qint64>(number, 1);
    return made;
}

Element Element::highlight(QString id, AnnotationRect rect, AnnotationColor color)
{
    return framed(std::move(id), Kind::highlight, rect, color, std::nullopt);
}

// The colour is stored like any other, but MosaicPixelation::apply() receives only the rectangles,
// so it does not affect the pixelated blocks.
Element Element::mosaic(QString id, AnnotationRect rect, AnnotationColor color)
{
    return framed(std::move(id), Kind::mosaic, rect, color, std::nullopt);
}

// An empty path is stored as a set but empty list, which is written as an empty array and differs
// from having no path.
Element Element::freehand(QString id, QList<AnnotationPoint> path, AnnotationColor color)
{
    Element made = element(std::move(id), Kind::freehand, color);
    made.path = std::move(path);
    return made;
}

} // namespace quorvel
