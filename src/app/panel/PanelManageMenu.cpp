/*
 * Builds the context menu of a grid key and carries out the chosen command. A click runs a bound
 * key or opens the menu; a chosen item reaches perform, which acts at once or opens a picker whose
 * answer comes back through bindingChoice. Binding, trigger and removal edits each ask a new
 * editor for a change and, if they get one, send it out through publish. Nothing is stored here:
 * bindings are read from the source again at each step, and the panel applies the result through
 * the signals.
 */
#include "app/panel/PanelManageMenu.h"

#include "app/editor/BindingEditorCoordinator.h"
#include "app/views/MenuText.h"
#include "app/views/ProductAppearance.h"
#include "core/settings/SettingsModel.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace quorvel {

// Only references are kept, so the source, the coordinator and the settings must outlive this
// object.
PanelManageMenu::PanelManageMenu(const PanelManageMenuSource& source, BindingEditorCoordinator& coordinator,
    SettingsModel& settings, QObject* parent)
    : QObject(parent)
    , m_source(source)
    , m_coordinator(coordinator)
    , m_settings(settings)
{
}

void PanelManageMenu::handleTileClick(const QString& key, QPoint globalPosition)
{
    // Only visible bindings count here, so a key whose binding is hidden opens the menu as a free
    // key does.
    if (m_source.bindingForKey(key)) {
        emit keyActivationRequested(key);
        return;
    }
    popUp(key, globalPosition);
}

void PanelManageMenu::popUp(const QString& key, QPoint globalPosition)
{
    QMenu* menu = makeManageMenu(key);
    // popup() returns at once and the menu has no parent, so it has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Stands on the panel, which has the keys back when it closes.
    if (const QWidget* panel = m_source.pickerWindow()) {
        // A new menu has no native window yet; winId() creates it, and without that windowHandle()
        // would be null on the next line. The parent is set before popup() so that it holds from
        // the first showing.
        menu->winId();
        menu->windowHandle()->setTransientParent(panel->window()->windowHandle());
    }
    menu->popup(globalPosition);
}

QMenu* PanelManageMenu::makeManageMenu(const QString& key)
{
    auto* menu = new QMenu;
    menu->setObjectName(QStringLiteral("PanelManageMenu"));
    ProductAppearance::applyDark(menu);
    menu->setToolTipsVisible(true);
    const std::optional<ActionBinding> binding = m_source.bindingForKey(key);
    const QList<PanelManageMenuEntry> entries
        = PanelManageMenuModel::entries(key, binding, m_settings.globalTriggerModifier());
    for (const PanelManageMenuEntry& entry : entries) {
        if (entry.command == PanelManageMenuCommand::separator) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(MenuText::literal(entry.title));
        item->setData(key);
        item->setCheckable(entry.checkable);
        item->setChecked(entry.checked);
        if (!entry.toolTip.isEmpty())
            item->setToolTip(entry.toolTip);
        // Copied because the lambda outlives the loop and the entries list. With this object as
        // context, the connection ends when it is destroyed, even if the menu is still open.
        const PanelManageMenuCommand command = entry.command;
        connect(item, &QAction::triggered, this, [this, item, command] {
            // The item carries its key; anything else is not a key and does nothing.
            if (item->data().typeId() == QMetaType::QString)
                perform(command, item->data().toString());
        });
    }
    return menu;
}

// Works in two stages. The first switch handles commands that need no window; the binding commands
// fall through its default to the second, which runs only when there is a window to open a picker
// over.
void PanelManageMenu::perform(PanelManageMenuCommand command, const QString& key)
{
    switch (command) {
    case PanelManageMenuCommand::separator:
        return;
    case PanelManageMenuCommand::run:
        emit keyActivationRequested(key);
        return;
    case PanelManageMenuCommand::closeAppGroup: {
        // Read again rather than taken from the menu's creation, since the key may have been
        // rebound or cleared while the menu was open.
        const std::optional<ActionBinding> binding = m_source.bindingForKey(key);
        if (binding && binding->kind == ActionBindingKind::appGroup)
            emit appGroupCloseRequested(*binding);
        return;
    }
    case PanelManageMenuCommand::toggleGlobalTrigger: {
        const std::optional<ActionBinding> binding = m_source.bindingForKey(key);
        // Flips the state the binding has now, not the check mark the menu was built with.
        if (binding)
            setGlobalTrigger(!binding->isGlobalTrigger(), key);
        return;
    }
    case PanelManageMenuCommand::remove:
        removeBinding(key);
        return;
    default:
        break;
    }

    QWidget* over = pickerTopLevel();
    if (!over)
        return;
    switch (command) {
    case PanelManageMenuCommand::bindApp:
        m_coordinator.pickApp(over, bindingChoice(key));
        return;
    case PanelManageMenuCommand::bindFolder:
        m_coordinator.pickFolder(over, bindingChoice(key));
        return;
    case PanelManageMenuCommand::bindURL:
        m_coordinator.enterURL(over, key, bindingChoice(key));
        return;
    case PanelManageMenuCommand::bindBuiltInAction:
        m_coordinator.pickBuiltInAction(over, m_settings.featureModuleState(), bindingChoice(key));
        return;
    case PanelManageMenuCommand::bindShellSilent:
        // The flag is the only difference between the two shell commands: false for silent, true
        // for terminal.
        m_coordinator.pickShellScript(over, false, bindingChoice(key));
        return;
    case PanelManageMenuCommand::bindShellTerminal:
        m_coordinator.pickShellScript(over, true, bindingChoice(key));
        return;
    default:
        return;
    }
}

// The key is copied into the callback, as the caller's string may be gone by the time a picker
// answers. An answer without a draft changes nothing, and the QPointer turns a late answer into a
// no-op once this object is destroyed.
std::function<void(std::optional<KeyGridBindingDraft>)> PanelManageMenu::bindingChoice(const QString& key)
{
    // A picker may answer after the panel was closed; the edit still applies.
    return [self = QPointer<PanelManageMenu>(this), key](std::optional<KeyGridBindingDraft> draft) {
        if (self && draft)
            self->bindDraft(*draft, key);
    };
}

// Made at the moment of the edit, not when the picker opens, so bindings changed in the meantime
// are part of the list being edited.
KeyGridEditor PanelManageMenu::makeEditor() const
{
    // Every binding, hidden ones included, so that an edit never drops a disabled module's keys.
    return KeyGridEditor(
        m_source.allBindings(), { GlobalTriggerModifier::control }, {}, FeatureModuleState::allEnabled());
}

void PanelManageMenu::bindDraft(const KeyGridBindingDraft& draft, const QString& key)
{
    // No change means the editor refused: neither a status nor a list goes out. The status names
    // the key the editor reports as affected, not the argument.
    const std::optional<KeyGridEditorChange> change = makeEditor().bind(draft, key);
    if (change)
        publish(*change, PanelManageMenuModel::boundStatus(change->affectedKey, draft.title));
}

void PanelManageMenu::setGlobalTrigger(bool on, const QString& key)
{
    const std::optional<KeyGridEditorChange> change = makeEditor().setGlobalTrigger(on, key);
    if (change)
        publish(*change, PanelManageMenuModel::globalTriggerStatus(change->affectedKey, on));
}

void PanelManageMenu::removeBinding(const QString& key)
{
    const std::optional<KeyGridEditorChange> change = makeEditor().removeBinding(key);
    if (change)
        publish(*change, PanelManageMenuModel::removedStatus(change->affectedKey));
}

void PanelManageMenu::publish(const KeyGridEditorChange& change, const QString& status)
{
    // The status goes first: handing the list on validates and saves it, and a refusal reported
    // there must stay on the status line rather than be covered by this success text.
    emit statusChanged(status);
    emit bindingsApplyRequested(change.bindings, true);
}

// Pickers get the top-level window even when the source names a widget inside it; null makes
// perform stop.
QWidget* PanelManageMenu::pickerTopLevel() const
{
    QWidget* over = m_source.pickerWindow();
    return over ? over->window() : nullptr;
}

} // namespace quorvel
