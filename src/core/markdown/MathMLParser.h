#pragma once

#include "core/markdown/FormulaCharacters.h"
#include "core/markdown/MathAtom.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorvel {

// Reads one formula into MathML markup by recursive descent. Nesting (brace and bracket groups,
// raw text arguments, \left…\right pairs) stops at 64 levels and the node count at 2,048, which
// also bounds the recursion.
class MathMLParser {
public:
    static constexpr int maximumDepth = 64;
    static constexpr int maximumNodeCount = 2048;

    MathMLParser(const FormulaCharacters& characters, bool displayMode);

    // The markup of the top-level nodes in order, between `before` and `after`; nothing when the
    // formula is malformed, uses a command outside the vocabulary or exceeds a limit.
    std::optional<QString> parseFormula(QStringView before, QStringView after);

private:
    enum class ParseFailure { invalidSyntax, unsupportedCommand, limitExceeded };

    std::vector<MathAtom> parseSequence(std::optional<char16_t> stopCharacter, bool stopAtRightCommand);
    bool upcomingCommand(QStringView name) const;
    MathAtom parsePrimary();
    MathAtom attachScripts(MathAtom base);
    MathAtom parseGroup(char16_t open = u'{', char16_t close = u'}');
    MathAtom parseBracketGroup() { return parseGroup(u'[', u']'); }
    MathAtom parseRequiredGroup();
    MathAtom parseScriptArgument();
    MathAtom parseCommand();
    std::optional<MathAtom> parseStructuralCommand(QStringView name);
    MathAtom parseLeftRight();
    MathAtom parseNumber();
    QStringView consumeCommandName();
    QString consumeDelimiter();
    QString readRawBraceText();

    MathAtom makeAtom(QString html, ScriptPlacement placement = ScriptPlacement::side);
    MathAtom makeOperator(QStringView symbol, ScriptPlacement placement = ScriptPlacement::side);
    MathAtom makeSpace(QStringView width);
    MathAtom makeFence(QStringView fence);
    MathAtom makeRow(const std::vector<MathAtom>& atoms);
    // `text` escaped between the two tags.
    MathAtom makeEscapedAtom(QStringView openTag, QStringView text, QStringView closeTag,
        ScriptPlacement placement = ScriptPlacement::side);

    void enterNesting();
    void leaveNesting() { --m_depth; }
    void skipWhitespace();
    bool atEnd() const { return m_index >= m_characters.size(); }
    bool nextIs(char16_t c) const { return m_characters.is(m_index, c); }
    bool isLetterAt(qsizetype index) const;
    bool isNumberAt(qsizetype index) const;

    const FormulaCharacters& m_characters;
    bool m_displayMode;
    qsizetype m_index = 0;
    int m_depth = 0;
    int m_nodeCount = 0;
};

} // namespace quorvel
