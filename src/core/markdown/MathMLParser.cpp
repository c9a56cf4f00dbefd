/*
 * Reads a formula from left to right and builds its MathML as strings, innermost nodes first.
 * parseSequence collects nodes until its stop sign; for each one parsePrimary reads the node
 * itself and attachScripts the scripts behind it, and groups and commands lead back into
 * parseSequence. All methods share one read index, which they leave just behind what they
 * consumed. Any failure is thrown as a ParseFailure and ends the whole formula in parseFormula.
 * Index and counters are not reset, so a parser serves one formula.
 */
#include "core/markdown/MathMLParser.h"

#include "core/markdown/MathMLSymbols.h"
#include "core/markdown/MathMLText.h"
#include "core/markdown/UnicodeClass.h"

namespace quorvel {

namespace {

// The atoms' markup between `before` and `after`, built with one allocation.
QString markupOf(const std::vector<MathAtom>& atoms, QStringView before = {}, QStringView after = {})
{
    qsizetype size = before.size() + after.size();
    for (const MathAtom& atom : atoms)
        size += atom.html.size();
    QString markup;
    markup.reserve(size);
    markup += before;
    for (const MathAtom& atom : atoms)
        markup += atom.html;
    markup += after;
    return markup;
}

// Every code point has to qualify, so a symbol joined by a combining mark does not count.
// codePointAt sets `length`, which carries the loop past surrogate pairs.
bool isMathSymbolCharacter(QStringView character)
{
    qsizetype length = 0;
    for (qsizetype i = 0; i < character.size(); i += length) {
        if (!UnicodeClass::isMathSymbol(UnicodeClass::codePointAt(character, i, &length)))
            return false;
    }
    return !character.isEmpty();
}

QString stretchyFence(QStringView fence)
{
    // An empty fence is what consumeDelimiter returns for "."; that side then gets no element at
    // all.
    if (fence.isEmpty())
        return QString();
    return u"<mo fence=\"true\" stretchy=\"true\">" + MathMLText::escaped(fence) + u"</mo>";
}

} // namespace

// The characters are held by reference and must outlive the parser.
MathMLParser::MathMLParser(const FormulaCharacters& characters, bool displayMode)
    : m_characters(characters)
    , m_displayMode(displayMode)
{
}

std::optional<QString> MathMLParser::parseFormula(QStringView before, QStringView after)
{
    try {
        const std::vector<MathAtom> atoms = parseSequence(std::nullopt, false);
        skipWhitespace();
        // A formula of blanks alone has no atoms and fails here, although an empty brace group
        // inside a formula is accepted.
        if (!atEnd() || atoms.empty())
            throw ParseFailure::invalidSyntax;
        return markupOf(atoms, before, after);
    } catch (ParseFailure) {
        return std::nullopt;
    }
}

// Leaves the stop sign unread for the caller to consume. It also returns at the end of the input,
// so a caller that needs a closing sign must check for it afterwards.
std::vector<MathAtom> MathMLParser::parseSequence(
    std::optional<char16_t> stopCharacter, bool stopAtRightCommand)
{
    std::vector<MathAtom> atoms;
    atoms.reserve(8);
    for (;;) {
        skipWhitespace();
        if (atEnd() || (stopCharacter && nextIs(*stopCharacter))
            || (stopAtRightCommand && upcomingCommand(u"right")))
            return atoms;
        // Closing braces and brackets belong only where a group or an optional argument ends.
        if (nextIs(u'}') || nextIs(u']'))
            throw ParseFailure::invalidSyntax;
        atoms.push_back(attachScripts(parsePrimary()));
    }
}

// Looks ahead without moving the index. The whole run of letters is compared, so \rightarrow is
// not taken for \right.
bool MathMLParser::upcomingCommand(QStringView name) const
{
    if (!nextIs(u'\\'))
        return false;
    qsizetype end = m_index + 1;
    while (isLetterAt(end))
        ++end;
    return m_characters.span(m_index + 1, end) == name;
}

MathAtom MathMLParser::parsePrimary()
{
    if (atEnd())
        throw ParseFailure::invalidSyntax;
    if (nextIs(u'{'))
        return parseGroup();
    if (nextIs(u'\\'))
        return parseCommand();
    if (nextIs(u'^') || nextIs(u'_'))
        throw ParseFailure::invalidSyntax;
    // A point starts a number only before a digit: .5 is one number, while a lone point goes on to
    // the tests below.
    if (isNumberAt(m_index) || (nextIs(u'.') && isNumberAt(m_index + 1)))
        return parseNumber();
    // Letters are taken one at a time, so ab becomes two identifiers and x^ab raises only the a.
    if (isLetterAt(m_index))
        return makeEscapedAtom(u"<mi>", m_characters.at(m_index++), u"</mi>");
    // The first entry that matches wins, so in the table a longer spelling has to come before one
    // that is its beginning.
    for (const MathMLSymbols::CompoundOperator& compound : MathMLSymbols::compoundOperators()) {
        qsizetype matched = 0;
        while (matched < compound.written.size()
            && m_characters.is(m_index + matched, compound.written[matched].unicode()))
            ++matched;
        if (matched == compound.written.size()) {
            m_index += matched;
            return makeOperator(compound.symbol);
        }
    }
    const QStringView character = m_characters.at(m_index++);
    if (character.size() == 1) {
        // Operators that stand for themselves.
        if (QStringView(u"+=,:;!?()[]|<>%").contains(character.front()))
            return makeOperator(character);
        switch (character.front().unicode()) {
        case u'-':
            return makeOperator(u"\u2212");
        case u'*':
            return makeOperator(u"\u00D7");
        case u'/':
            return makeOperator(u"/");
        // attachScripts takes the apostrophes behind a node; this case serves one that opens a
        // sequence or stands as a script argument.
        case u'\'':
            return makeOperator(u"\u2032");
        case u'~':
            return makeSpace(u"0.333em");
        }
    }
    if (isMathSymbolCharacter(character))
        return makeOperator(character);
    return makeEscapedAtom(u"<mtext>", character, u"</mtext>");
}

// Accepts the scripts in either order, x_1^2 or x^2_1, and writes the same markup for both. A
// second subscript, or a ^ when a superscript is already there, is an error.
MathAtom MathMLParser::attachScripts(MathAtom base)
{
    std::optional<MathAtom> subscript;
    std::optional<MathAtom> superscript;
    for (;;) {
        skipWhitespace();
        if (nextIs(u'_')) {
            ++m_index;
            if (subscript)
                throw ParseFailure::invalidSyntax;
            subscript = parseScriptArgument();
        } else if (nextIs(u'^')) {
            ++m_index;
            if (superscript)
                throw ParseFailure::invalidSyntax;
            superscript = parseScriptArgument();
        } else if (nextIs(u'\'')) {
            qsizetype count = 0;
            for (; nextIs(u'\''); ++m_index)
                ++count;
            MathAtom primes = makeOperator(QString(count, QChar(0x2032)));
            // Primes join a superscript already read: x^2' gets a row of 2 and the prime as its
            // one superscript.
            superscript = superscript ? makeRow({ *superscript, primes }) : primes;
        } else {
            break;
        }
    }
    if (!subscript && !superscript)
        return base;
    // A brace group has side placement whatever it holds, so a sum inside braces gets its scripts
    // beside it even in display mode.
    const bool limits = base.scriptPlacement == ScriptPlacement::limits && m_displayMode;
    QStringView element;
    if (subscript && superscript)
        element = limits ? u"munderover" : u"msubsup";
    else if (subscript)
        element = limits ? u"munder" : u"msub";
    else
        element = limits ? u"mover" : u"msup";
    // MathML tells these children apart by position alone: base, then lower, then upper script.
    return makeAtom(u'<' + element + u'>' + base.html + (subscript ? subscript->html : QString())
        + (superscript ? superscript->html : QString()) + u"</" + element + u'>');
}

MathAtom MathMLParser::parseGroup(char16_t open, char16_t close)
{
    enterNesting();
    if (!nextIs(open))
        throw ParseFailure::invalidSyntax;
    ++m_index;
    // The sequence may have stopped at the end of the input instead of at `close`, hence the test
    // after it.
    const std::vector<MathAtom> atoms = parseSequence(close, false);
    if (!nextIs(close))
        throw ParseFailure::invalidSyntax;
    ++m_index;
    // The row makes the group a single element, which parents with a fixed number of children,
    // such as mfrac, depend on. An empty group still gives an empty row.
    MathAtom row = makeRow(atoms);
    leaveNesting();
    return row;
}

// Arguments need their braces: \frac12 is refused, blanks before a brace are not.
MathAtom MathMLParser::parseRequiredGroup()
{
    skipWhitespace();
    if (!nextIs(u'{'))
        throw ParseFailure::invalidSyntax;
    return parseGroup();
}

// Scripts are not attached here, so in x^a_b the subscript goes to x and not to a.
MathAtom MathMLParser::parseScriptArgument()
{
    skipWhitespace();
    // A brace group, or one primary without scripts of its own: a whole number, a single letter.
    return nextIs(u'{') ? parseGroup() : parsePrimary();
}

// Expects the index on the backslash. A first character that is no letter is the whole name, as in
// \, and otherwise the run of letters is: \alpha2 gives alpha and leaves the 2. A backslash at the
// very end is an error.
QStringView MathMLParser::consumeCommandName()
{
    ++m_index;
    if (atEnd())
        throw ParseFailure::invalidSyntax;
    const qsizetype start = m_index++;
    if (isLetterAt(start)) {
        while (isLetterAt(m_index))
            ++m_index;
    }
    return m_characters.span(start, m_index);
}

MathAtom MathMLParser::parseCommand()
{
    using Kind = MathMLSymbols::Command::Kind;
    const QStringView name = consumeCommandName();
    const std::optional<MathMLSymbols::Command> command = MathMLSymbols::command(name);
    if (!command) {
        // The symbol table was asked first, so a name listed there never reaches the structural
        // commands.
        if (std::optional<MathAtom> structure = parseStructuralCommand(name))
            return std::move(*structure);
        throw ParseFailure::unsupportedCommand;
    }
    // Named functions, spaces, variants and accents put the table's value into the markup
    // unescaped, so those entries must already be valid there.
    switch (command->kind) {
    case Kind::escapedCharacter:
        return makeEscapedAtom(u"<mtext>", command->value, u"</mtext>");
    case Kind::identifier:
        return makeEscapedAtom(u"<mi>", command->value, u"</mi>");
    case Kind::operatorSymbol:
        return makeOperator(command->value, command->scriptPlacement);
    case Kind::namedFunction:
        return makeAtom(u"<mi mathvariant=\"normal\">" + command->value + u"</mi>", command->scriptPlacement);
    case Kind::space:
        return makeSpace(command->value);
    case Kind::delimiter:
        return makeFence(command->value);
    case Kind::mathVariant: {
        const MathAtom argument = parseRequiredGroup();
        return makeAtom(u"<mstyle mathvariant=\"" + command->value + u"\">" + argument.html + u"</mstyle>");
    }
    case Kind::overAccent: {
        const MathAtom base = parseRequiredGroup();
        return makeAtom(u"<mover accent=\"true\">" + base.html + u"<mo>" + command->value + u"</mo></mover>");
    }
    }
    throw ParseFailure::unsupportedCommand;
}

// Returns nothing only for a name it does not know; a known command with bad arguments throws.
std::optional<MathAtom> MathMLParser::parseStructuralCommand(QStringView name)
{
    if (name == u"frac" || name == u"dfrac" || name == u"tfrac") {
        const MathAtom numerator = parseRequiredGroup();
        const MathAtom denominator = parseRequiredGroup();
        return makeAtom(u"<mfrac>" + numerator.html + denominator.html + u"</mfrac>");
    }
    if (name == u"binom") {
        const MathAtom top = parseRequiredGroup();
        const MathAtom bottom = parseRequiredGroup();
        return makeAtom(u"<mrow><mo fence=\"true\" stretchy=\"true\">(</mo><mfrac linethickness=\"0\">"
            + top.html + bottom.html + u"</mfrac><mo fence=\"true\" stretchy=\"true\">)</mo></mrow>");
    }
    if (name == u"sqrt") {
        skipWhitespace();
        const std::optional<MathAtom> degree
            = nextIs(u'[') ? std::optional(parseBracketGroup()) : std::nullopt;
        const MathAtom radicand = parseRequiredGroup();
        // The degree is written first in the formula but second in mroot: \sqrt[3]{x} gives x,
        // then 3.
        if (degree)
            return makeAtom(u"<mroot>" + radicand.html + degree->html + u"</mroot>");
        return makeAtom(u"<msqrt>" + radicand.html + u"</msqrt>");
    }
    if (name == u"text" || name == u"textrm") {
        const QString text = readRawBraceText();
        return makeEscapedAtom(u"<mtext xml:space=\"preserve\">", text, u"</mtext>");
    }
    if (name == u"operatorname") {
        const QString text = readRawBraceText();
        // \text may be empty, an operator name may not.
        if (text.isEmpty())
            throw ParseFailure::invalidSyntax;
        return makeEscapedAtom(u"<mi mathvariant=\"normal\">", text, u"</mi>");
    }
    if (name == u"underline") {
        const MathAtom base = parseRequiredGroup();
        return makeAtom(u"<munder accentunder=\"true\">" + base.html + u"<mo>\u00AF</mo></munder>");
    }
    if (name == u"overset" || name == u"underset") {
        const MathAtom script = parseRequiredGroup();
        const MathAtom base = parseRequiredGroup();
        // The script is the first argument but the second child: \overset{a}{b} gives b, then a.
        const QStringView element = name == u"overset" ? u"mover" : u"munder";
        return makeAtom(u'<' + element + u'>' + base.html + script.html + u"</" + element + u'>');
    }
    if (name == u"left")
        return parseLeftRight();
    // parseLeftRight consumes the \right that ends its own sequence, so one that arrives here is
    // out of place, for example in a brace group opened after the \left.
    if (name == u"right")
        throw ParseFailure::invalidSyntax;
    if (name == u"pmod") {
        const MathAtom modulus = parseRequiredGroup();
        return makeAtom(
            u"<mrow><mo fence=\"true\">(</mo><mi mathvariant=\"normal\">mod</mi><mspace width=\"0.222em\"/>"
            + modulus.html + u"<mo fence=\"true\">)</mo></mrow>");
    }
    return std::nullopt;
}

// The two delimiters need not match, and either may be a point: \left( x \right. gives a row with
// an opening fence, x and no closing fence.
MathAtom MathMLParser::parseLeftRight()
{
    const QString left = consumeDelimiter();
    enterNesting();
    const std::vector<MathAtom> inner = parseSequence(std::nullopt, true);
    if (!upcomingCommand(u"right"))
        throw ParseFailure::invalidSyntax;
    consumeCommandName();
    const QString right = consumeDelimiter();
    leaveNesting();
    const QString open = u"<mrow>" + stretchyFence(left);
    const QString close = stretchyFence(right) + u"</mrow>";
    return makeAtom(markupOf(inner, open, close));
}

// Callers have checked that a digit, or a point and a digit, comes next. A second point ends the
// number: 1.2.3 is read as 1.2 and then .3.
MathAtom MathMLParser::parseNumber()
{
    const qsizetype start = m_index;
    bool hasDecimalPoint = false;
    for (;;) {
        if (isNumberAt(m_index)) {
            ++m_index;
        } else if (nextIs(u'.') && !hasDecimalPoint) {
            hasDecimalPoint = true;
            ++m_index;
        } else {
            break;
        }
    }
    return makeEscapedAtom(u"<mn>", m_characters.span(start, m_index), u"</mn>");
}

// After a backslash the name must be in the delimiter table; otherwise one of the listed
// characters is needed, bare braces included.
QString MathMLParser::consumeDelimiter()
{
    skipWhitespace();
    if (nextIs(u'\\')) {
        const std::optional<QStringView> fence = MathMLSymbols::delimiter(consumeCommandName());
        if (!fence)
            throw ParseFailure::invalidSyntax;
        return fence->toString();
    }
    const QStringView character = m_characters.at(m_index);
    if (character.size() != 1 || !QStringView(u"()[]|.{}").contains(character.front()))
        throw ParseFailure::invalidSyntax;
    ++m_index;
    return character == u"." ? QString() : character.toString();
}

QString MathMLParser::readRawBraceText()
{
    skipWhitespace();
    if (!nextIs(u'{'))
        throw ParseFailure::invalidSyntax;
    enterNesting();
    ++m_index;
    QString text;
    for (int openBraces = 0;; ++m_index) {
        if (atEnd())
            throw ParseFailure::invalidSyntax;
        // Tested before the braces, so that an escaped brace is not counted in `openBraces`.
        if (nextIs(u'\\')
            && (m_characters.is(m_index + 1, u'{') || m_characters.is(m_index + 1, u'}')
                || m_characters.is(m_index + 1, u'\\'))) {
            text += m_characters.at(++m_index);
            continue;
        }
        if (nextIs(u'}') && openBraces == 0)
            break;
        if (nextIs(u'{'))
            ++openBraces;
        else if (nextIs(u'}'))
            --openBraces;
        text += m_characters.at(m_index);
    }
    // The loop broke off on the closing brace, which is stepped over here.
    ++m_index;
    leaveNesting();
    return text;
}

// Every atom is created here, rows and spaces included, so this one count covers the formula:
// number 2,048 passes, the next throws. The fences of a \left pair are plain markup and are not
// counted on their own.
MathAtom MathMLParser::makeAtom(QString html, ScriptPlacement placement)
{
    if (++m_nodeCount > maximumNodeCount)
        throw ParseFailure::limitExceeded;
    return MathAtom { std::move(html), placement };
}

MathAtom MathMLParser::makeOperator(QStringView symbol, ScriptPlacement placement)
{
    return makeEscapedAtom(u"<mo>", symbol, u"</mo>", placement);
}

MathAtom MathMLParser::makeSpace(QStringView width)
{
    return makeAtom(u"<mspace width=\"" + width + u"\"/>");
}

MathAtom MathMLParser::makeFence(QStringView fence)
{
    return makeEscapedAtom(u"<mo fence=\"true\">", fence, u"</mo>");
}

MathAtom MathMLParser::makeRow(const std::vector<MathAtom>& atoms)
{
    return makeAtom(markupOf(atoms, u"<mrow>", u"</mrow>"));
}

// `text` must be plain characters, since markup in it would be escaped and shown as text; the tags
// go in as they are. Text with nothing to escape is joined directly.
MathAtom MathMLParser::makeEscapedAtom(
    QStringView openTag, QStringView text, QStringView closeTag, ScriptPlacement placement)
{
    if (!MathMLText::needsEscaping(text))
        return makeAtom(openTag + text + closeTag, placement);
    QString html;
    html.reserve(openTag.size() + text.size() + closeTag.size() + 8);
    html += openTag;
    MathMLText::appendEscaped(html, text);
    html += closeTag;
    return makeAtom(std::move(html), placement);
}

// Each successful call needs its leaveNesting. A throw in between leaves the depth raised, which
// no longer matters because parseFormula then gives up.
void MathMLParser::enterNesting()
{
    if (++m_depth > maximumDepth)
        throw ParseFailure::limitExceeded;
}

void MathMLParser::skipWhitespace()
{
    while (!atEnd() && UnicodeClass::isWhiteSpace(m_characters.firstScalar(m_index)))
        ++m_index;
}

// The range test comes first, so callers may ask about an index past the end, as parsePrimary does
// for the character after a point.
bool MathMLParser::isLetterAt(qsizetype index) const
{
    return index < m_characters.size() && UnicodeClass::isLetter(m_characters.firstScalar(index));
}

bool MathMLParser::isNumberAt(qsizetype index) const
{
    return index < m_characters.size() && UnicodeClass::isNumber(m_characters.firstScalar(index));
}

} // namespace quorvel
