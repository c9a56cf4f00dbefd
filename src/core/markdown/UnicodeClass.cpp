/*
 * Answers the character classes that need Unicode data through ICU's property functions, one code
 * point at a time and without state. Trimming builds on the space test and returns a view into the
 * caller's text, so that text must outlive the result.
 */
#include "core/markdown/UnicodeClass.h"

#include <unicode/uchar.h>

namespace quorvel::UnicodeClass {

bool isNumberBeyondAscii(char32_t c)
{
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isLetterBeyondAscii(char32_t c)
{
    return u_isalpha(static_cast<UChar32>(c));
}

bool isWhiteSpaceBeyondAscii(char32_t c)
{
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool isMathSymbol(char32_t c)
{
    return u_charType(static_cast<UChar32>(c)) == U_MATH_SYMBOL;
}

bool isSpaceOrTab(char32_t c)
{
    // The tab is a control character, not a space separator, so the category test below would miss
    // it.
    if (c < 0x80)
        return c == U'\t' || c == U' ';
    return u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

QStringView trimmedSpacesAndTabs(QStringView text)
{
    // Every space separator lies in the Basic Multilingual Plane, so single units suffice.
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && isSpaceOrTab(text[first].unicode()))
        ++first;
    // Stopping at `first` makes a text of spaces alone end as an empty view.
    while (end > first && isSpaceOrTab(text[end - 1].unicode()))
        --end;
    return text.sliced(first, end - first);
}

} // namespace quorvel::UnicodeClass
