/*
 * Chooses one of three localized summon hints from the trigger settings and fills in the key names
 * or glyphs. The search chord wins over the modifier tap, and the generic text is left when
 * neither can be shown.
 */
#include "core/panel/PanelHintComposer.h"

#include "core/l10n/L10n.h"
#include "core/triggers/ModifierDisplay.h"

#include <QStringList>

namespace quorvel::PanelHintComposer {
namespace {

// The search chord is Ctrl+Space here, where the application shortcut modifier is Ctrl.
QString searchChordLabel()
{
    return ModifierDisplay::name(GlobalTriggerModifier::command) + QStringLiteral("+Space");
}

QStringList tapSymbols(const GlobalTriggerModifierSet& modifiers)
{
    // The result is flat: the glyphs of all entry sets follow each other in one list, without a
    // mark where a set ends.
    QStringList symbols;
    for (const GlobalTriggerModifierSet& entry : modifiers.independentEntrySets()) {
        for (const GlobalTriggerModifier modifier : entry.members())
            symbols.append(ModifierDisplay::glyph(modifier));
    }
    return symbols;
}

} // namespace

QString summonSegment(
    const GlobalTriggerModifierSet& triggerModifiers, bool modifierTapOpensPanel, bool spotlightStyleHotkey)
{
    if (spotlightStyleHotkey)
        return L10n::tr(L10nKey::panelHintSummonFormat, searchChordLabel());
    // No symbols, whether taps are off or no modifier is selected, leads to the generic hint.
    const QStringList symbols = modifierTapOpensPanel ? tapSymbols(triggerModifiers) : QStringList();
    if (symbols.isEmpty())
        return L10n::tr(L10nKey::panelHintSummonGeneric);
    return L10n::tr(L10nKey::panelHintSummonTapFormat, symbols.join(QStringLiteral(" / ")));
}

QString commandLayerSegment()
{
    return L10n::tr(L10nKey::panelHintCommandLayer);
}

} // namespace quorvel::PanelHintComposer
