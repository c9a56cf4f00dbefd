#include "core/panel/SearchNumberKeyRouter.h"

#include "core/calculator/UnitConversion.h"
#include "core/panel/PanelSearchText.h"

#include <algorithm>
#include <optional>

namespace quorvel::SearchNumberKeyRouter {
namespace {

bool isExpressionCharacter(char32_t codePoint)
{
    static const std::u32string characters
        = U"0123456789.+-*/%^()\uFF08\uFF09\u00D7\u00F7\uFF0D\uFF0B ,\uFF0C";
    return characters.find(codePoint) != std::u32string::npos;
}

// The last word of the query; words are split at any white space, line breaks included.
std::optional<QString> activeQueryPrefix(const QString& query)
{
    const QString lower = query.toLower();
    // Walk back over trailing white space, then take the run of non-space characters.
    qsizetype end = lower.size();
    while (end > 0 && lower.at(end - 1).isSpace())
        --end;
    qsizetype begin = end;
    while (begin > 0 && !lower.at(begin - 1).isSpace())
        --begin;
    if (begin == end)
        return std::nullopt;
    return lower.sliced(begin, end - begin);
}

// A quantity being written ("3 m", "3km") whose unit name the digit completes ("m2", "km2"): the
// digit is part of the conversion, not a row number. Only a query that already holds a number is
// read as a quantity, so that a lone unit-like word still runs rows.
bool completesUnitName(const QString& query, const QString& lastWord, const QString& numeral)
{
    const auto isNumberPart = [](QChar c) { return c.isDigit() || c == u'.'; };
    const qsizetype unitStart
        = std::find_if_not(lastWord.cbegin(), lastWord.cend(), isNumberPart) - lastWord.cbegin();
    const bool holdsNumber = std::any_of(query.cbegin(), query.cend(), [](QChar c) { return c.isDigit(); });
    return holdsNumber && unitStart < lastWord.size()
        && UnitConversion::isUnitName(QString(lastWord.sliced(unitStart) + numeral));
}

} // namespace

bool isExpressionPrefix(const QString& text)
{
    if (text.isEmpty())
        return false;
    // A combining mark is no expression character itself, so a digit carrying one fails too.
    const QList<uint> codePoints = text.toUcs4();
    return std::all_of(codePoints.cbegin(), codePoints.cend(),
        [](uint codePoint) { return isExpressionCharacter(char32_t(codePoint)); });
}

SearchNumberKeyIntent intent(const QString& query, int digit, const QStringList& candidateTexts)
{
    if (digit < 1 || digit > 9)
        return SearchNumberKeyIntent::insertDigit();
    const QString numeral = QString::number(digit);
    if (isExpressionPrefix(query + numeral))
        return SearchNumberKeyIntent::insertDigit();
    if (const std::optional<QString> prefix = activeQueryPrefix(query)) {
        if (completesUnitName(query, *prefix, numeral))
            return SearchNumberKeyIntent::insertDigit();
        const QString typedWord = *prefix + numeral;
        for (const QString& text : candidateTexts) {
            const QStringList words = PanelSearchText::words(text.toLower());
            if (std::any_of(words.cbegin(), words.cend(),
                    [&](const QString& word) { return word.startsWith(typedWord); }))
                return SearchNumberKeyIntent::insertDigit();
        }
    }
    return SearchNumberKeyIntent::runResult(digit - 1);
}

QStringList candidateTexts(const ActionBinding& binding)
{
    return PanelSearchText::searchTexts(binding);
}

} // namespace quorvel::SearchNumberKeyRouter
