#include "core/markdown/MathMLRenderer.h"

#include "core/markdown/FormulaCharacters.h"
#include "core/markdown/MathMLParser.h"
#include "core/markdown/MathMLText.h"
#include "core/markdown/UnicodeClass.h"

namespace quorvel {

namespace {

bool isBlank(QStringView source)
{
    qsizetype length = 0;
    for (qsizetype i = 0; i < source.size(); i += length) {
        if (!UnicodeClass::isWhiteSpace(UnicodeClass::codePointAt(source, i, &length)))
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> MathMLRenderer::render(const QString& source, bool displayMode)
{
    if (isBlank(source))
        return std::nullopt;
    const FormulaCharacters characters(source, maximumLength);
    if (characters.exceedsLimit())
        return std::nullopt;
    const QString start
        = u"<math xmlns=\"http://www.w3.org/1998/Math/MathML\" class=\"math-formula\" display=\""
        + QStringView(displayMode ? u"block" : u"inline") + u"\" aria-label=\""
        + MathMLText::attributeEscaped(source) + u"\"><mrow>";
    return MathMLParser(characters, displayMode).parseFormula(start, u"</mrow></math>");
}

QString MathMLRenderer::stylesheet()
{
    // A display formula's glyphs reach past its layout box, limits most (the upper limit of a sum
    // by a third of the formula's em, the lower one of a limit by nearly half). The block scrolls
    // sideways, which makes it clip and scroll up and down as well: the padding gives those glyphs
    // room inside it, so only a formula wider than the page gets a scroll bar.
    // The formula is as wide as its content and centred by its margins, which give way to nothing
    // once it is wider than the block: it then starts at the block's left edge, where scrolling
    // begins. Centred text would spill it past both edges, its start out of reach.
    // On paper nothing scrolls: the printer scales a wide formula down to the column beforehand,
    // and a scroll bar would only be printed.
    return QStringLiteral(
        "math.math-formula{font-size:1.05em}\n"
        ".math-block{margin:12px 0;padding:0.6em 0;overflow-x:auto}\n"
        ".math-block math.math-formula{font-size:1.15em;width:max-content;margin-inline:auto}\n"
        "@media print{.math-block{overflow:hidden}}");
}

} // namespace quorvel
