/*
 * Declares a page that maps module ids to their switches and dots, filled while rows are built and
 * walked on refresh.
 */
#pragma once

#include "app/settings/SettingsPageContext.h"
#include "app/settings/SettingsPageView.h"
#include "core/actions/FeatureModuleDescriptor.h"

#include <QHash>

class QCheckBox;

namespace quorvel {

class StatusDotView;

// One switch per feature module, with the auto-paste option inside clipboard history.
class SettingsModulesPage : public SettingsPageView {
    Q_OBJECT

public:
    explicit SettingsModulesPage(const SettingsPageContext& context, QWidget* parent = nullptr);
    void refresh(std::optional<SettingsDefaultsKey> changedKey) override;

    // Gives null for an id that has no row, as QHash::value() returns a default-constructed
    // pointer then.
    QCheckBox* moduleSwitch(FeatureModuleID id) const { return m_switches.value(id); }
    QCheckBox* autoPasteCheckbox() const { return m_autoPaste; }

private:
    QWidget* makeModuleRow(const FeatureModuleDescriptor& descriptor);

    SettingsPageContext m_context;
    QHash<FeatureModuleID, QCheckBox*> m_switches;
    QHash<FeatureModuleID, StatusDotView*> m_dots;
    // Stays null unless a clipboard history row is built.
    QCheckBox* m_autoPaste = nullptr;
};

} // namespace quorvel
