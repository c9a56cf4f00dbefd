/*
 * Sorts a character by its Unicode category and script, merging the East Asian scripts that share
 * words. ASCII is answered by arithmetic before any table is read.
 */
#include "core/markdown/WritingClass.h"

namespace quorvel {

QChar::Script WritingClass::scriptOf(char32_t c)
{
    // Setting bit 0x20 folds capitals onto small letters: "K" (0x4B) becomes 0x6B.
    if (c < 0x80)
        return (c | 0x20) >= U'a' && (c | 0x20) <= U'z' ? QChar::Script_Latin : QChar::Script_Common;
    switch (const QChar::Script script = QChar::script(c)) {
    case QChar::Script_Inherited:
    case QChar::Script_Common:
    case QChar::Script_Unknown:
        return QChar::Script_Common;
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return QChar::Script_Han;
    default:
        return script;
    }
}

WritingClass::Character WritingClass::of(char32_t c)
{
    if (c < 0x80) {
        const bool letter = (c | 0x20) >= U'a' && (c | 0x20) <= U'z';
        return { c, letter, false, letter ? QChar::Script_Latin : QChar::Script_Common };
    }
    const QChar::Category category = QChar::category(c);
    // Both ranges rely on the order of Qt's Category enum, where marks stand together and letters
    // do too.
    const bool makesWords = (category >= QChar::Mark_NonSpacing && category <= QChar::Mark_Enclosing)
        || (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other);
    const bool noText = category == QChar::Other_Control || category == QChar::Other_NotAssigned
        || category == QChar::Other_PrivateUse || category == QChar::Other_Surrogate
        || c == QChar::ReplacementCharacter;
    // A mark whose script is Inherited makes words yet gets Script_Common, so it fits beside
    // letters of any script.
    return { c, makesWords, noText, makesWords ? scriptOf(c) : QChar::Script_Common };
}

} // namespace quorvel
