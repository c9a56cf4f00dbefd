#include "core/markdown/PlausibleReading.h"

#include "core/markdown/UnicodeClass.h"
#include "core/markdown/WritingClass.h"

namespace quorvel {
namespace {

bool isInRange(char32_t c, char32_t first, char32_t last)
{
    return c >= first && c <= last;
}

// Punctuation and signs that writing uses beyond ASCII, in any language: the general punctuation
// block (quotes, dashes, the ellipsis), the Latin-1 ones West European text uses, the numero
// sign, and the full-width ones.
bool isWritingSign(char32_t c)
{
    static constexpr QStringView latin1Signs = u"\u00A0¡¢£¥§©«®°·»¿€№™";
    return isInRange(c, 0x2000, 0x206F) || isInRange(c, 0xFF01, 0xFF65)
        || (c <= 0xFFFF && latin1Signs.contains(QChar(static_cast<char16_t>(c))));
}

// Signs that join the two halves of a word: the apostrophe, hyphens, the middle dots.
bool joinsWords(char32_t c)
{
    return c == U'\u2019' || c == U'\u2010' || c == U'\u2011' || c == U'\u00AD' || c == U'\u00B7'
        || c == U'\u30FB';
}

// A sign between two letters. Chinese and Japanese put no space between words, so their letters
// have punctuation right beside them.
bool isInsideWord(char32_t before, char32_t after)
{
    const auto inWord = [](char32_t c) {
        return WritingClass::makesWords(c) && !WritingClass::isEastAsian(WritingClass::scriptOf(c));
    };
    return inWord(before) && inWord(after);
}

// Digits and signs beyond ASCII stand between words, but for those that join two halves of one;
// CJK punctuation and full-width digits stand anywhere.
bool isSignFitForWriting(char32_t c, char32_t before, char32_t after)
{
    if (isInRange(c, 0x3000, 0x303F) || isInRange(c, 0xFF10, 0xFF19))
        return true;
    if (UnicodeClass::isNumber(c) || isWritingSign(c))
        return !isInsideWord(before, after) || joinsWords(c);
    return false;
}

// Walks the code points of a text with the ones either side.
template <typename Visit> void forEachCodePoint(QStringView text, Visit visit)
{
    char32_t before = U' ';
    qsizetype at = 0;
    qsizetype length = 0;
    char32_t c = text.isEmpty() ? U' ' : UnicodeClass::codePointAt(text, 0, &length);
    while (at < text.size()) {
        const qsizetype next = at + length;
        qsizetype nextLength = 0;
        const char32_t after = next < text.size() ? UnicodeClass::codePointAt(text, next, &nextLength) : U' ';
        if (!visit(before, c, after))
            return;
        before = c;
        c = after;
        at = next;
        length = nextLength;
    }
}

// Whether two letters side by side could stand in one word. A Chinese or Japanese text writes
// Latin names and words right against its own letters.
bool mayShareAWord(QChar::Script one, QChar::Script other)
{
    return one == other || one == QChar::Script_Common || other == QChar::Script_Common
        || (WritingClass::isEastAsian(one) && other == QChar::Script_Latin)
        || (WritingClass::isEastAsian(other) && one == QChar::Script_Latin);
}

} // namespace

bool PlausibleReading::isPlausible(QStringView text)
{
    bool plausible = true;
    // Latin words with a letter of ASCII, and without one.
    qsizetype asciiWords = 0;
    qsizetype wordsBeyondAscii = 0;
    bool wordHasAscii = false;
    bool wordHasLatinBeyondAscii = false;
    forEachCodePoint(text, [&](char32_t before, char32_t c, char32_t after) {
        const bool letterBefore = WritingClass::makesWords(before);
        const bool letterAfter = WritingClass::makesWords(after);
        if (!WritingClass::makesWords(c)) {
            if (c >= 0x80)
                plausible = !WritingClass::isNoText(c) && isSignFitForWriting(c, before, after);
            return plausible;
        }
        const QChar::Script script = WritingClass::scriptOf(c);
        wordHasAscii = wordHasAscii || c < 0x80;
        wordHasLatinBeyondAscii = wordHasLatinBeyondAscii || (c >= 0x80 && script == QChar::Script_Latin);
        if (letterBefore && (c >= 0x80 || before >= 0x80)) {
            const QChar::Script previous = WritingClass::scriptOf(before);
            const bool betweenLatin = WritingClass::isEastAsian(script) && previous == QChar::Script_Latin
                && WritingClass::scriptOf(after) == QChar::Script_Latin;
            const bool smallThenCapital = QChar::isLower(before) && QChar::isUpper(c);
            plausible = mayShareAWord(script, previous) && !betweenLatin && !smallThenCapital;
        }
        if (!letterAfter) {
            asciiWords += wordHasAscii ? 1 : 0;
            wordsBeyondAscii += !wordHasAscii && wordHasLatinBeyondAscii ? 1 : 0;
            wordHasAscii = false;
            wordHasLatinBeyondAscii = false;
        }
        return plausible;
    });
    // Latin writing has a letter of ASCII in most words: bytes that make words of accented
    // letters alone ("ÿþý") are no Latin text.
    return plausible && (wordsBeyondAscii == 0 || wordsBeyondAscii < asciiWords);
}

qsizetype PlausibleReading::capitalsInsideWords(QStringView text)
{
    qsizetype capitals = 0;
    forEachCodePoint(text, [&capitals](char32_t before, char32_t c, char32_t) {
        if (WritingClass::makesWords(before) && QChar::isUpper(c))
            ++capitals;
        return true;
    });
    return capitals;
}

bool PlausibleReading::hasLatin2LettersAsSigns(QStringView text)
{
    static constexpr QStringView signs = u"¶±®©»«¦¬ˇ";
    bool found = false;
    forEachCodePoint(text, [&found](char32_t before, char32_t c, char32_t after) {
        found = c <= 0xFFFF && signs.contains(QChar(static_cast<char16_t>(c)))
            && (WritingClass::makesWords(before) || WritingClass::makesWords(after));
        return !found;
    });
    return found;
}

} // namespace quorvel
