#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace quorvel {

// What the dimension editor's two fields ask for.
namespace CaptureDimensionParser {

// A decimal integer with white space around it allowed: an optional "+" or "-", then ASCII
// digits only. Anything else, or a value beyond 64 bits, does not read.
std::optional<qint64> integer(const QString& text);

// Both fields read and are at least 1: the size, each side at most the largest int (the
// selection is clamped to the display anyway).
std::optional<QSize> size(const QString& widthText, const QString& heightText);

} // namespace CaptureDimensionParser

} // namespace quorvel
