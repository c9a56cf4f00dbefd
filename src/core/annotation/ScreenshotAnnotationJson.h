#pragma once

#include "core/annotation/ScreenshotAnnotationDocument.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace quorvel {

// The JSON form of an annotation document: the field names as keys, absent fields left out
// (never null), colours and kinds by case name. Reading refuses the whole document on the first
// bad element, and refuses documents no editor could have made (see the limits) with a reason
// instead of spending memory on them.
namespace ScreenshotAnnotationJson {

// Far beyond what a person draws on one screenshot, small enough to keep a hostile file cheap.
constexpr qsizetype maximumElementCount = 10000;
constexpr qsizetype maximumPathPointCount = 200000; // over all freehand strokes together
constexpr qsizetype maximumTextLength = 100000; // characters of one text element

struct Decoded {
    std::optional<ScreenshotAnnotationDocument> document;
    QString error; // empty when `document` is set
};

QJsonObject toJson(const ScreenshotAnnotationDocument& document);
QJsonObject toJson(const ScreenshotAnnotationElement& element);
// Compact bytes.
QByteArray encode(const ScreenshotAnnotationDocument& document);

Decoded fromJson(const QJsonObject& object);
Decoded decode(const QByteArray& bytes);

} // namespace ScreenshotAnnotationJson

} // namespace quorvel
