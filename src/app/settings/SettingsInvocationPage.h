/*
 * Declares a page whose modifier boxes act as one value, written by storeModifiers and read back
 * by syncModifiers.
 */
#pragma once

#include "app/settings/SettingsPageContext.h"
#include "app/settings/SettingsPageView.h"
#include "core/triggers/GlobalTriggerModifier.h"

#include <QList>
#include <QPair>

class QCheckBox;
class QLabel;

namespace quorvel {

// The trigger modifiers, conflict priority, modifier tap, the Ctrl+Space search key and the
// fixed chords.
class SettingsInvocationPage : public SettingsPageView {
    Q_OBJECT

public:
    explicit SettingsInvocationPage(const SettingsPageContext& context, QWidget* parent = nullptr);
    void refresh(std::optional<SettingsDefaultsKey> changedKey) override;

    const QList<QPair<GlobalTriggerModifier, QCheckBox*>>& modifierButtons() const { return m_modifiers; }

private:
    void storeModifiers();
    void syncModifiers();
    void refreshPriorityState();

    SettingsPageContext m_context;
    // Filled once in the constructor. The boxes belong to the page's widget tree, so the pointers
    // that modifierButtons() hands out must not be kept beyond the page's life.
    QList<QPair<GlobalTriggerModifier, QCheckBox*>> m_modifiers;
    QCheckBox* m_priority = nullptr;
    QLabel* m_priorityState = nullptr;
    QCheckBox* m_modifierTap = nullptr;
    QCheckBox* m_spotlight = nullptr;
};

} // namespace quorvel
