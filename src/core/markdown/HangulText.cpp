#include "core/markdown/HangulText.h"

#include "core/markdown/LegacyDecoding.h"
#include "core/markdown/UnicodeClass.h"
#include "core/markdown/WritingClass.h"

#include <algorithm>

namespace quorvel {
namespace {

bool isAnyOf(const QByteArray& encoding, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(),
        [&encoding](const char* name) { return encoding.compare(name, Qt::CaseInsensitive) == 0; });
}

bool isHangulSyllable(char32_t c)
{
    return c >= 0xAC00 && c <= 0xD7A3;
}

} // namespace

bool HangulText::isNamedKorean(const QByteArray& bytes, const QList<QByteArray>& detected)
{
    return std::any_of(detected.cbegin(), detected.cend(), namesKorean) && isHangulSyllables(bytes);
}

bool HangulText::readsHangulAsIdeographs(const QByteArray& encoding)
{
    return isAnyOf(encoding, { "GB18030", "GBK", "GB2312", "Big5", "EUC-JP" });
}

bool HangulText::namesKorean(const QByteArray& encoding)
{
    // uchardet's UHC is known to the reader as windows-949; ICU names EUC-KR.
    return isAnyOf(encoding, { "windows-949", "EUC-KR", "UHC" });
}

bool HangulText::isHangulSyllables(const QByteArray& bytes)
{
    // EUC-KR holds only the syllables of KS X 1001, those modern Korean commonly writes; the
    // others windows-949 adds decode in GBK as rare ideographs, which the Chinese reading weighs.
    const std::optional<QString> text = LegacyDecoding::strictly(bytes, "EUC-KR");
    if (!text)
        return false;
    bool syllables = false;
    for (qsizetype at = 0; at < text->size();) {
        qsizetype length = 0;
        const char32_t c = UnicodeClass::codePointAt(*text, at, &length);
        at += length;
        if (isHangulSyllable(c))
            syllables = true;
        else if (c >= 0x80 && WritingClass::makesWords(c))
            return false;
    }
    return syllables;
}

} // namespace quorvel
