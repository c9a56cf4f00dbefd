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
    return QStringLiteral("math.math-formula{font-size:1.05em}\n"
                          ".math-block{margin:12px 0;overflow-x:auto;text-align:center}\n"
                          ".math-block math.math-formula{font-size:1.15em}");
}

} // namespace quorvel
