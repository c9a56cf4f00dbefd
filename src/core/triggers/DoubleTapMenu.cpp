/*
 * Builds the labels of double-tap values by parsing them into a family and an optional side; a key
 * that does not parse is merely upper-cased by keyName.
 */
#include "core/triggers/DoubleTapMenu.h"

#include "core/triggers/DoubleTapModifierValue.h"
#include "core/triggers/ModifierDisplay.h"

namespace quorvel::DoubleTapMenu {

QString title(const std::optional<QString>& value, ResolvedAppLanguage language)
{
    const std::optional<DoubleTapModifierValue::Parsed> parsed
        = value ? DoubleTapModifierValue::parse(*value) : std::nullopt;
    if (!parsed)
        return L10n::string(L10nKey::commonNone, language);
    L10nKey side = L10nKey::doubleTapSideAny;
    if (parsed->side)
        side
            = *parsed->side == DoubleTapSide::left ? L10nKey::doubleTapSideLeft : L10nKey::doubleTapSideRight;
    return ModifierDisplay::name(parsed->family) + u'(' + L10n::string(side, language) + u')';
}

QString keyName(const QString& key, ResolvedAppLanguage language)
{
    // The parse is case-sensitive: "command" gets a title, while "Command" comes out as "COMMAND".
    return DoubleTapModifierValue::parse(key) ? title(key, language) : key.toUpper();
}

} // namespace quorvel::DoubleTapMenu
