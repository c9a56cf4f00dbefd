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

using Character = WritingClass::Character;

// A sign between two letters. Chinese and Japanese put no space between words, so their letters
// have punctuation right beside them.
bool isInsideWord(const Character& before, const Character& after)
{
    const auto inWord
        = [](const Character& c) { return c.makesWords && !WritingClass::isEastAsian(c.script); };
    return inWord(before) && inWord(after);
}

// Digits and signs beyond ASCII stand between words, but for those that join two halves of one;
// CJK punctuation and full-width digits stand anywhere.
bool isSignFitForWriting(char32_t c, const Character& before, const Character& after)
{
    if (isInRange(c, 0x3000, 0x303F) || isInRange(c, 0xFF10, 0xFF19))
        return true;
    if (UnicodeClass::isNumber(c) || isWritingSign(c))
        return !isInsideWord(before, after) || joinsWords(c);
    return false;
}

// Walks the code points of a text with the ones either side, each looked up once, as the one
// after, the one itself and the one before. A space stands beyond either end.
template <typename Visit> void forEachCodePoint(QStringView text, Visit visit)
{
    const auto characterAt = [text](qsizetype at, qsizetype* length) {
        return at < text.size() ? WritingClass::of(UnicodeClass::codePointAt(text, at, length))
                                : Character {};
    };
    Character before {};
    qsizetype at = 0;
    qsizetype length = 0;
    Character c = characterAt(0, &length);
    while (at < text.size()) {
        const qsizetype next = at + length;
        qsizetype nextLength = 0;
        const Character after = characterAt(next, &nextLength);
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
    forEachCodePoint(text, [&](const Character& before, const Character& c, const Character& after) {
        if (!c.makesWords) {
            if (c.code >= 0x80)
                plausible = !c.isNoText && isSignFitForWriting(c.code, before, after);
            return plausible;
        }
        const QChar::Script script = c.script;
        wordHasAscii = wordHasAscii || c.code < 0x80;
        wordHasLatinBeyondAscii
            = wordHasLatinBeyondAscii || (c.code >= 0x80 && script == QChar::Script_Latin);
        if (before.makesWords && (c.code >= 0x80 || before.code >= 0x80)) {
            const QChar::Script previous = before.script;
            // The script of what follows, whether it makes words or not (a Roman numeral is Latin).
            const bool betweenLatin = WritingClass::isEastAsian(script) && previous == QChar::Script_Latin
                && WritingClass::scriptOf(after.code) == QChar::Script_Latin;
            const bool smallThenCapital = QChar::isLower(before.code) && QChar::isUpper(c.code);
            plausible = mayShareAWord(script, previous) && !betweenLatin && !smallThenCapital;
        }
        if (!after.makesWords) {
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
    forEachCodePoint(text, [&capitals](const Character& before, const Character& c, const Character&) {
        if (before.makesWords && QChar::isUpper(c.code))
            ++capitals;
        return true;
    });
    return capitals;
}

bool PlausibleReading::hasLatin2LettersAsSigns(QStringView text)
{
    static constexpr QStringView signs = u"¶±®©»«¦¬ˇ";
    bool found = false;
    forEachCodePoint(text, [&found](const Character& before, const Character& c, const Character& after) {
        found = c.code <= 0xFFFF && signs.contains(QChar(static_cast<char16_t>(c.code)))
            && (before.makesWords || after.makesWords);
        return !found;
    });
    return found;
}

} // namespace quorvel
