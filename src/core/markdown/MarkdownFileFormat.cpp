/*
 * Finds the dominant line ending in decoded text and puts it back into text that holds line feeds
 * only. Detection has to see the text before its line breaks are normalized, since afterwards only
 * line feeds are left to count.
 */
#include "core/markdown/MarkdownFileFormat.h"

#include <array>

namespace quorvel {

bool MarkdownFileFormat::isUtf8() const
{
    return encoding.compare("UTF-8", Qt::CaseInsensitive) == 0;
}

MarkdownFileFormat::LineEnding MarkdownFileFormat::lineEndingOf(const QString& text)
{
    // Both arrays are indexed by the enumerator's value, so a fourth line ending needs larger
    // arrays.
    std::array<qsizetype, 3> counts {};
    std::array<qsizetype, 3> firstAt { -1, -1, -1 };
    const auto count = [&](LineEnding ending, qsizetype at) {
        const auto index = static_cast<size_t>(ending);
        if (counts[index]++ == 0)
            firstAt[index] = at;
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) == u'\n') {
            count(LineEnding::lf, at);
        } else if (text.at(at) == u'\r') {
            const bool pair = at + 1 < text.size() && text.at(at + 1) == u'\n';
            count(pair ? LineEnding::crlf : LineEnding::cr, at);
            // Steps over the line feed of a pair, which would otherwise count again as a lone one.
            at += pair ? 1 : 0;
        }
    }
    LineEnding chosen = LineEnding::lf;
    for (const LineEnding ending : { LineEnding::crlf, LineEnding::cr }) {
        const auto index = static_cast<size_t>(ending);
        const auto best = static_cast<size_t>(chosen);
        // On a tie the earlier first occurrence wins: "a\r\nb\n" has one of each, at 1 and 4,
        // giving crlf.
        if (counts[index] > counts[best]
            || (counts[index] == counts[best] && counts[index] > 0 && firstAt[index] < firstAt[best]))
            chosen = ending;
    }
    return chosen;
}

QString MarkdownFileFormat::withLineEnding(QString text, LineEnding ending)
{
    switch (ending) {
    case LineEnding::lf:
        return text;
    case LineEnding::crlf:
        // Expects no CR LF in the text: its line feed would be expanded too, giving CR CR LF.
        return text.replace(u'\n', QStringLiteral("\r\n"));
    case LineEnding::cr:
        return text.replace(u'\n', u'\r');
    }
    return text;
}

} // namespace quorvel
