#pragma once

#include "core/markdown/FormulaRenderer.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

class MarkdownLine;

// The block rules: walks the lines and, at each, emits the block of the first rule that matches.
// Display formulas are blocks only when a formula renderer is given.
class MarkdownBlockRenderer {
public:
    static QString render(const QString& markdown, const FormulaRenderer* formula);
    // The blocks render() joins by line feeds, each one element.
    static QStringList renderBlocks(const QString& markdown, const FormulaRenderer* formula);

private:
    MarkdownBlockRenderer(QStringView text, const FormulaRenderer* formula);

    bool atEnd() const { return m_next > m_text.size(); }
    // The line at the current position, moving past it.
    QStringView takeLine();
    QStringView peekLine() const;
    // Moves past `line`, which peekLine() gave.
    void skipLine(QStringView line) { m_next += line.size() + 1; }

    // Each rule gets the line already taken and takes the further lines its block spans.
    QString fencedCode();
    QString displayFormulaBlock();
    QString displayFormula(const QString& source) const;
    QString quote(const MarkdownLine& first);
    using ItemText = std::optional<QStringView> (MarkdownLine::*)() const;
    QString list(QStringView tag, const MarkdownLine& first, ItemText itemText);
    QString paragraph(const MarkdownLine& first);
    // Lines up to the next one that `isClosing` accepts, which is taken too; every remaining
    // line when none does.
    template <typename IsClosing> QStringList linesUpTo(IsClosing isClosing);
    QString renderInline(const QString& text) const;

    QStringView m_text;
    qsizetype m_next = 0;
    const FormulaRenderer* m_formula;
};

} // namespace quorvel
