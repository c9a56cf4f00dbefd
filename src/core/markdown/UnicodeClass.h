#pragma once

#include <QStringView>

namespace quorvel::UnicodeClass {

// The code point that starts at `index`; a lone surrogate stands for itself. `length` receives
// the number of UTF-16 units it takes.
inline char32_t codePointAt(QStringView text, qsizetype index, qsizetype* length = nullptr)
{
    const QChar first = text[index];
    if (first.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        if (length)
            *length = 2;
        return QChar::surrogateToUcs4(first, text[index + 1]);
    }
    if (length)
        *length = 1;
    return first.unicode();
}

// The classes below answer ASCII inline and ask ICU for the rest.
bool isNumberBeyondAscii(char32_t c);
bool isLetterBeyondAscii(char32_t c);
bool isWhiteSpaceBeyondAscii(char32_t c);

// Any character with a numeric type: ASCII and other digits, but also CJK numerals and fractions.
inline bool isNumber(char32_t c)
{
    return c < 0x80 ? c >= U'0' && c <= U'9' : isNumberBeyondAscii(c);
}

// General category L.
inline bool isLetter(char32_t c)
{
    return c < 0x80 ? (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') : isLetterBeyondAscii(c);
}

// The White_Space property, line breaks included.
inline bool isWhiteSpace(char32_t c)
{
    return c < 0x80 ? c == U' ' || (c >= U'\t' && c <= U'\r') : isWhiteSpaceBeyondAscii(c);
}

// General category Sm.
bool isMathSymbol(char32_t c);
// A space separator (Zs) or the tab: what trimming a line removes, never a line break.
bool isSpaceOrTab(char32_t c);
// What a regular-expression dot does not match.
inline constexpr QStringView lineTerminators = u"\n\v\f\r\u0085\u2028\u2029";

// `text` without leading and trailing spaces and tabs.
QStringView trimmedSpacesAndTabs(QStringView text);

} // namespace quorvel::UnicodeClass
