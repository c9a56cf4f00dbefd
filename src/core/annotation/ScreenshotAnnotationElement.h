/*
 * Defines the value type for one drawn element and the table that ties each kind to its stored
 * name. The static functions build elements with the fields their kind needs, documents keep them
 * in a list, and the JSON code writes the fields that are set. Equality over the fields is what
 * lets the history recognise an unchanged document.
 */
#pragma once

#include "core/annotation/AnnotationColor.h"
#include "core/annotation/AnnotationPoint.h"
#include "core/annotation/AnnotationRect.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// One drawing element of an annotation. Fields are never checked against the kind: any element
// may carry any field, and the renderer uses only those its kind needs.
struct ScreenshotAnnotationElement {
    // A new kind also needs an entry in EnumCases below, with the array size raised to match.
    enum class Kind { rectangle, ellipse, arrow, line, text, stepNumber, highlight, mosaic, freehand };

    QString id;
    Kind kind = Kind::rectangle;
    // For this and the other optional fields, unset and set are different states: an unset one
    // gets no key in the JSON.
    std::optional<AnnotationRect> rect;
    std::optional<AnnotationPoint> start;
    std::optional<AnnotationPoint> end; // the arrow head sits here
    std::optional<AnnotationPoint> point; // centre of a step badge
    std::optional<QString> text;
    std::optional<qint64> number;
    std::optional<QList<AnnotationPoint>> path;
    // Also the colour of an element read from JSON without a "color" key.
    AnnotationColor color = AnnotationColor::theme;
    // Has three states. Changing it from unset to false makes the element unequal, so the history
    // records it as an edit.
    std::optional<bool> dashed;

    static ScreenshotAnnotationElement rectangle(
        QString id, AnnotationRect rect, AnnotationColor color, std::optional<bool> dashed = std::nullopt);
    static ScreenshotAnnotationElement ellipse(
        QString id, AnnotationRect rect, AnnotationColor color, std::optional<bool> dashed = std::nullopt);
    static ScreenshotAnnotationElement arrow(QString id, AnnotationPoint start, AnnotationPoint end,
        AnnotationColor color, std::optional<bool> dashed = std::nullopt);
    static ScreenshotAnnotationElement line(QString id, AnnotationPoint start, AnnotationPoint end,
        AnnotationColor color, std::optional<bool> dashed = std::nullopt);
    static ScreenshotAnnotationElement textBox(
        QString id, AnnotationRect rect, QString text, AnnotationColor color);
    // Numbers below 1 are stored as 1.
    static ScreenshotAnnotationElement stepNumber(
        QString id, AnnotationPoint point, qint64 number, AnnotationColor color);
    static ScreenshotAnnotationElement highlight(QString id, AnnotationRect rect, AnnotationColor color);
    static ScreenshotAnnotationElement mosaic(QString id, AnnotationRect rect, AnnotationColor color);
    static ScreenshotAnnotationElement freehand(
        QString id, QList<AnnotationPoint> path, AnnotationColor color);

    friend bool operator==(const ScreenshotAnnotationElement&, const ScreenshotAnnotationElement&) = default;
};

// These names are the ones written to and looked up from JSON. Changing a string makes documents
// saved with the old one unreadable, because the reader refuses an unknown kind.
template <> struct EnumCases<ScreenshotAnnotationElement::Kind> {
    using Kind = ScreenshotAnnotationElement::Kind;
    static constexpr std::array<EnumCase<Kind>, 9> cases { {
        { Kind::rectangle, "rectangle" },
        { Kind::ellipse, "ellipse" },
        { Kind::arrow, "arrow" },
        { Kind::line, "line" },
        { Kind::text, "text" },
        { Kind::stepNumber, "stepNumber" },
        { Kind::highlight, "highlight" },
        { Kind::mosaic, "mosaic" },
        { Kind::freehand, "freehand" },
    } };
};

} // namespace quorvel
