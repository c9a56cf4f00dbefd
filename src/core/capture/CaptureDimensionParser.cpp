/*
 * Reads typed numbers strictly and turns a pair of them into a size: size calls integer for each
 * field and then applies the range.
 */
#include "core/capture/CaptureDimensionParser.h"

#include <limits>

namespace quorvel {

std::optional<qint64> CaptureDimensionParser::integer(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype start = 0;
    if (trimmed.startsWith(u'+') || trimmed.startsWith(u'-'))
        start = 1;
    // Catches empty text as well as a lone sign.
    if (start == trimmed.size())
        return std::nullopt;
    for (qsizetype i = start; i < trimmed.size(); ++i) {
        if (trimmed.at(i) < u'0' || trimmed.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // Only digits and a sign are left here, so failure means the value is out of range.
    const qint64 value = trimmed.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<QSize> CaptureDimensionParser::size(const QString& widthText, const QString& heightText)
{
    const std::optional<qint64> width = integer(widthText);
    const std::optional<qint64> height = integer(heightText);
    if (!width || !height || *width < 1 || *height < 1)
        return std::nullopt;
    // Clamped before narrowing to int, so 3000000000 becomes 2147483647.
    constexpr qint64 largest = std::numeric_limits<int>::max();
    return QSize(int(std::min(*width, largest)), int(std::min(*height, largest)));
}

} // namespace quorvel
