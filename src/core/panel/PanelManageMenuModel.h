#pragma once

#include "core/actions/ActionBinding.h"
#include "core/triggers/GlobalTriggerModifierSet.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// What one item of a key's manage menu does.
enum class PanelManageMenuCommand {
    separator,
    run,
    closeAppGroup,
    bindApp,
    bindFolder,
    bindURL,
    bindBuiltInAction,
    bindShellSilent,
    bindShellTerminal,
    toggleGlobalTrigger,
    remove,
};

// One item of the menu as it is shown.
struct PanelManageMenuEntry {
    PanelManageMenuCommand command = PanelManageMenuCommand::separator;
    QString title; // empty for a separator
    bool checkable = false;
    bool checked = false;
    QString toolTip;

    friend bool operator==(const PanelManageMenuEntry&, const PanelManageMenuEntry&) = default;
};

// The context menu of one key of the panel's grid, and the status lines its edits leave. Texts
// come in the current language at the moment of the call. Holds no state.
namespace PanelManageMenuModel {

// A free key offers the six ways to bind it. A bound key offers Run, Close App Group (groups
// only), the six ways to rebind it, its global-trigger switch and Remove, in sections.
QList<PanelManageMenuEntry> entries(
    const QString& key, const std::optional<ActionBinding>& binding, GlobalTriggerModifierSet modifiers);

// "Run outside the panel: Super + K / Ctrl + K": one chord per selected modifier, in display
// order, with the modifier names users see on this desktop.
QString globalShortcutTitle(const QString& key, GlobalTriggerModifierSet modifiers);

// The status line after an edit; the key is shown upper-cased.
QString boundStatus(const QString& key, const QString& title);
QString globalTriggerStatus(const QString& key, bool on);
QString removedStatus(const QString& key);

} // namespace PanelManageMenuModel
} // namespace quorvel
