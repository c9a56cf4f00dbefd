/*
 * Picks the localized reason text, and later finds that text again inside a finished notice by
 * plain string comparison.
 */
#include "core/capture/CaptureKeyboardHeldText.h"

#include "core/l10n/L10n.h"

namespace quorvel {

QString CaptureKeyboardHeldText::reason(const QString& program)
{
    return program.isEmpty() ? L10n::tr(L10nKey::captureKeyboardHeld)
                             : L10n::tr(L10nKey::captureKeyboardHeldByFormat, program);
}

bool CaptureKeyboardHeldText::isIn(const QString& notice)
{
    for (const ResolvedAppLanguage language : { L10n::current(), ResolvedAppLanguage::english }) {
        // The named form's end is the same whatever the name.
        const QString named = L10n::string(L10nKey::captureKeyboardHeldByFormat, language);
        // Skips the two characters of "%@", leaving the wording after the name, so a notice
        // matches without knowing which program it names.
        const QString tail = named.mid(named.indexOf(QStringLiteral("%@")) + 2);
        if (notice.contains(L10n::string(L10nKey::captureKeyboardHeld, language)) || notice.endsWith(tail))
            return true;
    }
    return false;
}

} // namespace quorvel
