#pragma once

#include "app/settings/SettingsPageContext.h"
#include "core/triggers/GlobalTriggerModifier.h"

#include <QMap>
#include <QWidget>

class QPushButton;
class QToolButton;

namespace quorvel {

class BindingEditorCoordinator;

// The double-tap board of the Keys page: one row per modifier family, a cell for its left and
// its right key, each naming the binding a double tap of that key runs. A cell's button picks
// an action the way a grid key does; its clear button takes the key away. A key that summons
// the panel is reserved and neither button acts on it. The board holds no bindings: it reads
// the application's list and hands every edited list on by `applyBindingsRequested`. Main thread.
class DoubleTapBoardView : public QWidget {
    Q_OBJECT

public:
    DoubleTapBoardView(
        const SettingsPageContext& context, BindingEditorCoordinator& coordinator, QWidget* parent = nullptr);

    // Brings every cell in line with the bindings and the panel's reserved keys.
    void refresh();
    // Picks an action for the value and applies it; what the target button does.
    void pickTarget(const QString& value);
    // Takes the value away from its binding; what the clear button does.
    void clearTarget(const QString& value);

    bool isReserved(const QString& value) const;
    QPushButton* targetButton(const QString& value) const { return m_targets.value(value); }
    QToolButton* clearButton(const QString& value) const { return m_clears.value(value); }

signals:
    // Every edited list; the page applies it and refreshes the board.
    void applyBindingsRequested(const QList<ActionBinding>& bindings);

private:
    QWidget* makeRow(GlobalTriggerModifier family);
    QWidget* makeCell(const QString& value);
    QList<ActionBinding> currentBindings() const;

    SettingsPageContext m_context;
    BindingEditorCoordinator& m_coordinator;
    QMap<QString, QPushButton*> m_targets;
    QMap<QString, QToolButton*> m_clears;
};

} // namespace quorvel
