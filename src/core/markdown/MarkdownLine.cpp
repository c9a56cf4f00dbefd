/*
 * Decides what a line starts by looking at its first characters, and returns the rest as a view.
 * Nothing is copied, so a line and its results are valid only as long as the text they were made
 * from.
 */
#include "core/markdown/MarkdownLine.h"

#include "core/markdown/UnicodeClass.h"

namespace quorvel {

MarkdownLine::MarkdownLine(QStringView raw)
    : m_raw(raw)
    , m_trimmed(UnicodeClass::trimmedSpacesAndTabs(raw))
{
}

QStringView MarkdownLine::quoteText() const
{
    qsizetype start = 0;
    // All leading ">" go at once, but only one space: ">> a" gives "a", while "> > a" gives "> a".
    while (start < m_raw.size() && m_raw[start] == u'>')
        ++start;
    if (start < m_raw.size() && m_raw[start] == u' ')
        ++start;
    return m_raw.sliced(start);
}

std::optional<std::pair<int, QStringView>> MarkdownLine::heading() const
{
    int level = 0;
    // Counting stops at seven, which is enough to refuse the line. For "## a" the level is 2 and
    // the text starts at index 3.
    while (level < m_raw.size() && level <= 6 && m_raw[level] == u'#')
        ++level;
    if (level == 0 || level > 6 || level >= m_raw.size() || m_raw[level] != u' ')
        return std::nullopt;
    return std::pair { level, m_raw.sliced(level + 1) };
}

std::optional<QStringView> MarkdownLine::unorderedItem() const
{
    if (m_raw.size() < 2 || m_raw[1] != u' ' || (m_raw[0] != u'-' && m_raw[0] != u'*' && m_raw[0] != u'+'))
        return std::nullopt;
    return m_raw.sliced(2);
}

std::optional<QStringView> MarkdownLine::orderedItem() const
{
    qsizetype position = 0;
    qsizetype length = 0;
    // A number character may take two UTF-16 units, so the step is the length of the code point.
    // For "12. a" the position ends at 2 and the text starts at 4.
    while (position < m_raw.size()
        && UnicodeClass::isNumber(UnicodeClass::codePointAt(m_raw, position, &length)))
        position += length;
    if (position == 0 || position + 1 >= m_raw.size() || m_raw[position] != u'.'
        || m_raw[position + 1] != u' ')
        return std::nullopt;
    return m_raw.sliced(position + 2);
}

std::optional<QStringView> MarkdownLine::oneLineDisplayFormula() const
{
    // In "$$$" the opening and closing marks would overlap, and "$$$$" holds no source.
    if (m_trimmed.size() <= 4 || !m_trimmed.startsWith(u"$$") || !m_trimmed.endsWith(u"$$"))
        return std::nullopt;
    return UnicodeClass::trimmedSpacesAndTabs(m_trimmed.sliced(2, m_trimmed.size() - 4));
}

bool MarkdownLine::continuesParagraph() const
{
    return !isBlank() && !isCodeFence() && !isQuote() && !heading() && !unorderedItem() && !orderedItem();
}

} // namespace quorvel
