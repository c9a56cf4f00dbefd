/*
 * Weighs common characters against rare ones while stepping through the bytes one character at a
 * time. The encoding's name picks a reader function, which tells from a lead byte and the byte
 * after it how long the character is and whether it is common. ASCII is skipped uncounted. The
 * loop advances by the length the reader gives, so a wrong length would misalign the characters
 * after it.
 */
#include "core/markdown/CommonDoubleBytes.h"

namespace quorvel {
namespace {

bool within(uchar byte, uchar first, uchar last)
{
    return byte >= first && byte <= last;
}

// One character's bytes: how many, and whether the character is a common one.
struct Character {
    int length;
    bool common;
};

using Reader = Character (*)(uchar lead, uchar second);

// GBK puts its own additions under the same lead bytes with lower second bytes, hence the bound on
// the second byte: B0 A1 counts as common, B0 40 as rare.
Character gbCharacter(uchar lead, uchar second)
{
    // GB18030's four-byte sequences hold what GB2312 and GBK have no room for.
    if (within(second, 0x30, 0x39))
        return { 4, false };
    // Rows 4 and 5 hold kana, which Chinese does not write.
    return { 2, (within(lead, 0xA1, 0xA3) || within(lead, 0xB0, 0xD7)) && second >= 0xA1 };
}

Character big5Character(uchar lead, uchar)
{
    return { 2, within(lead, 0xA1, 0xC6) };
}

Character shiftJisCharacter(uchar lead, uchar)
{
    // Half-width katakana take a single byte; reading two here would swallow the lead byte of the
    // next character.
    if (within(lead, 0xA1, 0xDF))
        return { 1, false };
    return { 2, within(lead, 0x81, 0x84) || within(lead, 0x88, 0x98) };
}

Character eucJpCharacter(uchar lead, uchar)
{
    // 0x8E introduces a half-width katakana and 0x8F a three-byte character of JIS X 0212.
    if (lead == 0x8E)
        return { 2, false };
    if (lead == 0x8F)
        return { 3, false };
    return { 2, within(lead, 0xA1, 0xA5) || within(lead, 0xB0, 0xCF) };
}

Character koreanCharacter(uchar lead, uchar second)
{
    return { 2, (within(lead, 0xA1, 0xAC) || within(lead, 0xB0, 0xC8)) && second >= 0xA1 };
}

Reader readerOf(const QByteArray& encoding)
{
    const auto is
        = [&encoding](const char* name) { return encoding.compare(name, Qt::CaseInsensitive) == 0; };
    if (is("GB18030") || is("GBK") || is("GB2312"))
        return gbCharacter;
    if (is("Big5"))
        return big5Character;
    if (is("windows-31j") || is("Shift_JIS"))
        return shiftJisCharacter;
    if (is("EUC-JP"))
        return eucJpCharacter;
    if (is("windows-949") || is("EUC-KR"))
        return koreanCharacter;
    return nullptr;
}

} // namespace

std::optional<bool> CommonDoubleBytes::mostlyCommon(const QByteArray& bytes, const QByteArray& encoding)
{
    const Reader read = readerOf(encoding);
    if (!read)
        return std::nullopt;
    qsizetype common = 0;
    qsizetype rare = 0;
    for (qsizetype at = 0; at < bytes.size();) {
        const auto lead = static_cast<uchar>(bytes.at(at));
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // A lead byte at the very end gets a zero second byte, which fails the 0xA1 bounds of the
        // Chinese and Korean readers.
        const uchar second = at + 1 < bytes.size() ? static_cast<uchar>(bytes.at(at + 1)) : uchar(0);
        const Character character = read(lead, second);
        ++(character.common ? common : rare);
        at += character.length;
    }
    // Nine common and three rare pass (9 <= 9), eight and three do not. Empty or pure ASCII input
    // passes too, as 0 <= 0.
    return rare * 3 <= common;
}

} // namespace quorvel
