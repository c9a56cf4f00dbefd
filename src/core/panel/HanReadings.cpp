/*
 * Finds a character's readings by its position: the included table holds one text line per code
 * point from firstCodePoint on, and an index of line starts turns the code point into a slice of
 * that text.
 */
#include "core/panel/HanReadings.h"

#include <cstring>
#include <vector>

namespace quorvel::HanReadings {
namespace {

#include "core/panel/HanReadingsData.inc"

constexpr std::size_t characterCount = lastCodePoint - firstCodePoint + 1;

// Where each character's line starts in readingLines, plus the end; found once, on first use.
const std::vector<std::uint32_t>& lineStarts()
{
    // Initialization of a local static runs once even when several threads arrive together;
    // afterwards the vector is only read.
    static const std::vector<std::uint32_t> starts = [] {
        std::vector<std::uint32_t> found;
        found.reserve(characterCount + 1);
        found.push_back(0);
        const std::size_t size = sizeof(readingLines) - 1;
        for (std::size_t at = 0; at < size && found.size() <= characterCount; ++at) {
            if (readingLines[at] == '\n')
                found.push_back(std::uint32_t(at + 1));
        }
        return found;
    }();
    return starts;
}

} // namespace

QList<QLatin1StringView> of(char32_t codePoint)
{
    if (codePoint < firstCodePoint || codePoint > lastCodePoint)
        return {};
    const std::vector<std::uint32_t>& starts = lineStarts();
    const std::size_t index = codePoint - firstCodePoint;
    // The next start marks where this line ends, so both must exist.
    if (index + 1 >= starts.size())
        return {};
    // The last 1 drops the line break: starts 0 and 7 give 6 characters.
    const QLatin1StringView line(
        readingLines + starts[index], qsizetype(starts[index + 1] - starts[index] - 1));
    QList<QLatin1StringView> readings;
    for (const QLatin1StringView reading : line.tokenize(u' ', Qt::SkipEmptyParts))
        readings.append(reading);
    return readings;
}

} // namespace quorvel::HanReadings
