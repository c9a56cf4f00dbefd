#pragma once

#include <QString>

#include <algorithm>
#include <bitset>
#include <functional>

namespace quorvel {

// One match of a span pattern: the whole text as written and the part between its markers.
struct SpanMatch {
    QStringView whole;
    QStringView content;
};

// A span written as marker, content, marker, such as `code` or **strong**: the content is at
// least one character long, ends at the first marker after its first character (so it may hold
// the marker only as that first character) and holds no forbidden character. Matches are found
// from left to right without overlapping, in time linear in the text, however many unmatched
// markers it holds.
class DelimitedSpanPattern {
public:
    using Transform = std::function<QString(const SpanMatch&)>;

    DelimitedSpanPattern(QStringView marker, QStringView forbiddenCharacters);

    // The text with every match replaced by the transform's result; the text itself when
    // nothing matches.
    QString replaceAll(const QString& text, const Transform& transform) const;

private:
    qsizetype findMarker(QStringView text, qsizetype from) const;
    bool isForbidden(QChar c) const
    {
        if (c.unicode() < 0x80)
            return m_forbiddenAscii.test(c.unicode());
        return std::find(m_forbidden.begin(), m_forbidden.end(), c) != m_forbidden.end();
    }

    QStringView m_marker;
    QStringView m_forbidden;
    std::bitset<0x80> m_forbiddenAscii;
};

} // namespace quorvel
