#pragma once

#include "app/panel/PanelManageMenuSource.h"
#include "core/actions/ActionBinding.h"
#include "core/editor/KeyGridBindingDraft.h"
#include "core/editor/KeyGridEditor.h"
#include "core/panel/PanelManageMenuModel.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

class QMenu;

namespace quorvel {

class BindingEditorCoordinator;
class SettingsModel;

// The context menu of one key of the panel's grid and the edits made from it: run the key,
// close its group, bind or rebind it through the binding editor's pickers, switch its global
// trigger, remove it. Every edit goes through a fresh KeyGridEditor over all bindings (hidden
// ones included) and hands the whole new list on.
class PanelManageMenu : public QObject {
    Q_OBJECT

public:
    PanelManageMenu(const PanelManageMenuSource& source, BindingEditorCoordinator& coordinator,
        SettingsModel& settings, QObject* parent = nullptr);

    // A click on a tile: runs a bound key, offers the menu for a free one. `globalPosition` is
    // where the menu pops up.
    void handleTileClick(const QString& key, QPoint globalPosition);
    // A right-click on a tile.
    void popUp(const QString& key, QPoint globalPosition);

    // A new menu for the key; every item carries the key. The caller owns it.
    QMenu* makeManageMenu(const QString& key);

    // The edits; each does nothing when the editor refuses it.
    void bindDraft(const KeyGridBindingDraft& draft, const QString& key);
    void setGlobalTrigger(bool on, const QString& key);
    void removeBinding(const QString& key);

signals:
    void appGroupCloseRequested(const ActionBinding& binding);
    // Flashes and runs the key.
    void keyActivationRequested(const QString& key);
    // Adopts the list in the panel and, with persist, hands it on to be validated and saved.
    void bindingsApplyRequested(const QList<ActionBinding>& bindings, bool persist);
    // For the panel's status line (which tints the settings button as for any status).
    void statusChanged(const QString& text);

private:
    void perform(PanelManageMenuCommand command, const QString& key);
    void publish(const KeyGridEditorChange& change, const QString& status);
    std::function<void(std::optional<KeyGridBindingDraft>)> bindingChoice(const QString& key);
    KeyGridEditor makeEditor() const;
    QWidget* pickerTopLevel() const;

    const PanelManageMenuSource& m_source;
    BindingEditorCoordinator& m_coordinator;
    SettingsModel& m_settings;
};

} // namespace quorvel
