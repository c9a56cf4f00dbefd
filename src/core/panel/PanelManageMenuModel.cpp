/*
 * Builds the manage menu of one key as a flat list of entries, and the status texts for its edits.
 * entries() branches on whether the key has a binding; both branches take their bind items from
 * one table, which holds a title for each case. Nothing is kept between calls, so a menu must be
 * built again to reflect a changed binding, modifier selection or language.
 */
#include "core/panel/PanelManageMenuModel.h"

#include "core/foundation/ShownText.h"
#include "core/l10n/L10n.h"
#include "core/triggers/ModifierDisplay.h"

#include <QStringList>

namespace quorvel::PanelManageMenuModel {
namespace {

// The same command serves a free and a bound key; only the title differs.
struct BindItem {
    PanelManageMenuCommand command;
    L10nKey bindTitle;
    L10nKey rebindTitle;
};

// The order here is the order in the menu, for binding and rebinding alike. A row added here
// appears in both.
constexpr BindItem bindItems[] = {
    { PanelManageMenuCommand::bindApp, L10nKey::panelMenuBindApp, L10nKey::panelMenuRebindApp },
    { PanelManageMenuCommand::bindFolder, L10nKey::panelMenuBindFolder, L10nKey::panelMenuRebindFolder },
    { PanelManageMenuCommand::bindURL, L10nKey::panelMenuBindURL, L10nKey::panelMenuRebindURL },
    { PanelManageMenuCommand::bindBuiltInAction, L10nKey::panelMenuBindBuiltIn,
        L10nKey::panelMenuRebindBuiltIn },
    { PanelManageMenuCommand::bindShellSilent, L10nKey::panelMenuBindShellSilent,
        L10nKey::panelMenuRebindShellSilent },
    { PanelManageMenuCommand::bindShellTerminal, L10nKey::panelMenuBindShellTerminal,
        L10nKey::panelMenuRebindShellTerminal },
};

PanelManageMenuEntry item(PanelManageMenuCommand command, L10nKey title)
{
    return { command, L10n::tr(title), false, false, {} };
}

void appendBindItems(QList<PanelManageMenuEntry>& entries, bool rebind)
{
    for (const BindItem& bind : bindItems)
        entries.append(item(bind.command, rebind ? bind.rebindTitle : bind.bindTitle));
}

// QString::toUpper ignores the system locale, so "i" becomes "I" on a Turkish system too.
QString upperKey(const QString& key)
{
    return key.toUpper();
}

} // namespace

QList<PanelManageMenuEntry> entries(
    const QString& key, const std::optional<ActionBinding>& binding, GlobalTriggerModifierSet modifiers)
{
    QList<PanelManageMenuEntry> result;
    // A free key gets the table's six items and no separators.
    if (!binding) {
        appendBindItems(result, false);
        return result;
    }
    // A default-constructed entry is a separator, because that is the default of its command
    // field. A bound key gets 12 entries in this way, separators included, and an application
    // group 13.
    const PanelManageMenuEntry separator;
    result.append(item(PanelManageMenuCommand::run, L10nKey::panelMenuRun));
    if (binding->kind == ActionBindingKind::appGroup)
        result.append(item(PanelManageMenuCommand::closeAppGroup, L10nKey::panelMenuCloseAppGroup));
    result.append(separator);
    appendBindItems(result, true);
    result.append(separator);
    // The only checkable entry; its check mark shows the binding's state at the time of the call.
    result.append({ PanelManageMenuCommand::toggleGlobalTrigger, globalShortcutTitle(key, modifiers), true,
        binding->isGlobalTrigger(), L10n::tr(L10nKey::panelMenuShortcutHelp) });
    result.append(separator);
    result.append(item(PanelManageMenuCommand::remove, L10nKey::panelMenuRemove));
    return result;
}

QString globalShortcutTitle(const QString& key, GlobalTriggerModifierSet modifiers)
{
    // An empty selection never takes effect; like every other reader, show the default.
    const GlobalTriggerModifierSet effective
        = modifiers.isEmpty() ? GlobalTriggerModifierSet { GlobalTriggerModifier::control } : modifiers;
    // Each modifier makes a chord of its own with the key, so two selected modifiers mean two
    // alternatives and not one combined chord.
    QStringList chords;
    for (const GlobalTriggerModifier modifier : effective.members())
        chords.append(ModifierDisplay::name(modifier) + QStringLiteral(" + ") + upperKey(key));
    return L10n::tr(L10nKey::panelMenuGlobalShortcutFormat, chords.join(QStringLiteral(" / ")));
}

QString boundStatus(const QString& key, const QString& title)
{
    return L10n::tr(L10nKey::panelBoundKeyToFormat, upperKey(key), ShownText::elided(title));
}

QString globalTriggerStatus(const QString& key, bool on)
{
    return L10n::tr(
        on ? L10nKey::settingsGlobalTriggerEnabledFormat : L10nKey::settingsGlobalTriggerDisabledFormat,
        upperKey(key));
}

QString removedStatus(const QString& key)
{
    return L10n::tr(L10nKey::panelRemovedKeyFormat, upperKey(key));
}

} // namespace quorvel::PanelManageMenuModel
