#pragma once

#include <QStringView>

#include <optional>

namespace quorvel {

// One source line and what it can start. Every test looks at the line as typed ("raw") except
// the blank and display-formula tests, which look at it without leading and trailing spaces and
// tabs ("trimmed").
class MarkdownLine {
public:
    explicit MarkdownLine(QStringView raw);

    QStringView raw() const { return m_raw; }
    QStringView trimmed() const { return m_trimmed; }

    bool isBlank() const { return m_trimmed.isEmpty(); }
    bool isCodeFence() const
    {
        return m_raw.size() >= 3 && m_raw[0] == u'`' && m_raw[1] == u'`' && m_raw[2] == u'`';
    }
    bool isQuote() const { return !m_raw.isEmpty() && m_raw[0] == u'>'; }
    // Without its leading ">" characters and then one space.
    QStringView quoteText() const;
    // One to six "#" and one space; the text after that space.
    std::optional<std::pair<int, QStringView>> heading() const;
    // "- ", "* " or "+ " and the text after it.
    std::optional<QStringView> unorderedItem() const;
    // Number characters of any script, ". " and the text after it.
    std::optional<QStringView> orderedItem() const;
    // "$$source$$" on one line, longer than four characters; the source trimmed.
    std::optional<QStringView> oneLineDisplayFormula() const;
    bool isDisplayFormulaFence() const { return m_trimmed == u"$$"; }

    // Whether the line joins the paragraph above it rather than starting a block of its own.
    bool continuesParagraph() const;

private:
    QStringView m_raw;
    QStringView m_trimmed;
};

} // namespace quorvel
