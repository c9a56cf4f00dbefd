/*
 * Walks the bytes once with a window of three characters: the one before, the current one and the
 * one after. sequenceLength() finds where a valid sequence stands, codePointAt() decodes it and
 * relies on that check, and isForeign() weighs the character against its neighbours. The resulting
 * counts are what isDamagedUtf8() judges.
 */
#include "core/markdown/Utf8Evidence.h"

#include "core/markdown/WritingClass.h"

namespace quorvel {
namespace {

// What a bad byte or the end of the bytes is as a neighbour: no letter.
constexpr WritingClass::Character notInAWord {};

} // namespace

bool Utf8Evidence::Counts::isDamagedUtf8() const
{
    if (badBytes == 0)
        return false;
    // Five characters at home outweigh two bad bytes and two foreign characters (5 > 4), four do
    // not. With one at home and one bad byte the first test fails (1 > 1), and only a bad byte
    // that stands apart makes the text UTF-8.
    return atHome > badBytes + foreign || (atHome > 0 && foreign == 0 && badBytesStandApart);
}

Utf8Evidence::Counts Utf8Evidence::of(QByteArrayView bytes)
{
    Counts counts;
    // Positions outside the bytes count as ASCII, so a bad byte at either end can still stand
    // apart.
    const auto isAscii = [bytes](qsizetype at) {
        return at < 0 || at >= bytes.size() || static_cast<uchar>(bytes.at(at)) < 0x80;
    };
    // Each character is looked at once, as the one after, the one itself and the one before.
    const auto characterAt = [bytes](qsizetype at, int length) {
        return length > 0 ? WritingClass::of(codePointAt(bytes, at, length)) : notInAWord;
    };
    WritingClass::Character before = notInAWord;
    qsizetype at = 0;
    int length = sequenceLength(bytes, 0);
    WritingClass::Character current = characterAt(0, length);
    while (at < bytes.size()) {
        // A bad byte is stepped over alone, so reading resumes at the very next byte: in E4 41 the
        // 41 is still read as "A".
        const qsizetype next = at + (length > 0 ? length : 1);
        const int nextLength = sequenceLength(bytes, next);
        const WritingClass::Character after = characterAt(next, nextLength);
        if (length == 0) {
            ++counts.badBytes;
            // Once false this stays false; two bad bytes in a row are enough, as each is the
            // other's neighbour beyond ASCII.
            counts.badBytesStandApart = counts.badBytesStandApart && isAscii(at - 1) && isAscii(at + 1);
        } else if (length > 1) {
            ++(isForeign(current, before, after) ? counts.foreign : counts.atHome);
        }
        before = current;
        current = after;
        at = next;
        length = nextLength;
    }
    return counts;
}

int Utf8Evidence::sequenceLength(QByteArrayView bytes, qsizetype at)
{
    // The zero given past the end is no continuation byte, so a sequence cut off by the end fails
    // the range test.
    const auto byte = [bytes](qsizetype index) {
        return index < bytes.size() ? static_cast<uchar>(bytes.at(index)) : uchar(0);
    };
    if (at >= bytes.size())
        return 0;
    const uchar lead = byte(at);
    if (lead < 0x80)
        return 1;
    int length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    // C0 and C1 could only spell ASCII in two bytes, and leads from F5 on would pass U+10FFFF, so
    // none of them begins a character.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte has narrower limits. They shut out overlong forms (after E0 and
        // F0), surrogates (after ED) and values above U+10FFFF (after F4).
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    for (int offset = 1; offset < length; ++offset) {
        const uchar next = byte(at + offset);
        if (next < (offset == 1 ? low : 0x80) || next > (offset == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

char32_t Utf8Evidence::codePointAt(QByteArrayView bytes, qsizetype at, int length)
{
    static constexpr uchar leadBits[] = { 0, 0x7F, 0x1F, 0x0F, 0x07 };
    // The mask, picked by length, strips the length marker from the lead byte; E2 82 AC gives 0x2,
    // then 0x82, then 0x20AC.
    char32_t c = static_cast<uchar>(bytes.at(at)) & leadBits[length];
    for (int offset = 1; offset < length; ++offset)
        c = (c << 6) | (static_cast<uchar>(bytes.at(at + offset)) & 0x3F);
    return c;
}

bool Utf8Evidence::isForeign(const WritingClass::Character& c, const WritingClass::Character& before,
    const WritingClass::Character& after)
{
    // C1 controls, unassigned and private code points: what Latin-1 letters before signs make. (A
    // replacement character the file holds is no evidence either way.)
    if (c.isNoText)
        return c.code != QChar::ReplacementCharacter;
    if (!c.makesWords)
        return false;
    bool gluedToLetters = false;
    // One neighbour of the same script, or a combining mark without a script, settles the
    // character as at home. A Greek letter between a digit and a Latin letter is foreign, as the
    // digit says nothing.
    for (const WritingClass::Character& neighbour : { before, after }) {
        if (!neighbour.makesWords)
            continue;
        if (neighbour.script == QChar::Script_Common || neighbour.script == c.script
            || c.script == QChar::Script_Common)
            return false;
        gluedToLetters = true;
    }
    return gluedToLetters;
}

} // namespace quorvel
