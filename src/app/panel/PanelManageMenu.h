#pragma once

#include "core/actions/ActionBinding.h"
#include "core/editor/KeyGridBindingDraft.h"
#include "core/editor/KeyGridEditor.h"
#include "core/panel/PanelManageMenuModel.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace quorvel {

class BindingEditorCoordinator;
class SettingsModel;

// The context menu of one key of the panel's grid and the edits made from it: run the key,
// close its group, bind or rebind it through the binding editor's pickers, switch its global
// trigger, remove it. Every edit goes through a fresh KeyGridEditor over all bindings (hidden
// ones included) and hands the whole new list to `applyBindings`.
class PanelManageMenu : public QObject {
    Q_OBJECT

public:
    PanelManageMenu(
        BindingEditorCoordinator& coordinator, SettingsModel& settings, QObject* parent = nullptr);

    // Set by the window controller.
    // Every binding, in file order (the panel state's allBindings).
    std::function<QList<ActionBinding>()> allBindings;
    // The visible binding on a key, if any.
    std::function<std::optional<ActionBinding>(const QString& key)> bindingForKey;
    // The window pickers open over; nothing opens without one.
    std::function<QWidget*()> window;
    // Flashes and runs the key.
    std::function<void(const QString& key)> activateKey;
    // Adopts the list in the panel and, with persist, hands it on to be validated and saved.
    std::function<void(const QList<ActionBinding>& bindings, bool persist)> applyBindings;
    // Writes the panel's status line (and tints the settings button as for any status).
    std::function<void(const QString& text)> showStatus;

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

private:
    void perform(PanelManageMenuCommand command, const QString& key);
    void publish(const KeyGridEditorChange& change, const QString& status);
    std::function<void(std::optional<KeyGridBindingDraft>)> bindingChoice(const QString& key);
    KeyGridEditor makeEditor() const;
    QWidget* pickerWindow() const;

    BindingEditorCoordinator& m_coordinator;
    SettingsModel& m_settings;
};

} // namespace quorvel
