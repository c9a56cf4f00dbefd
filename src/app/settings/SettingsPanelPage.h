#pragma once

#include "app/settings/SettingsPageContext.h"
#include "app/settings/SettingsPageView.h"

class QCheckBox;
class QComboBox;

namespace quorvel {

class SegmentedControl;

// What the panel shows first, key labels, the search input source and re-trigger behaviour.
class SettingsPanelPage : public SettingsPageView {
    Q_OBJECT

public:
    explicit SettingsPanelPage(const SettingsPageContext& context, QWidget* parent = nullptr);
    void refresh(std::optional<SettingsDefaultsKey> changedKey) override;

private:
    SettingsPageContext m_context;
    SegmentedControl* m_openMode = nullptr;
    QCheckBox* m_tileNames = nullptr;
    QCheckBox* m_inputSource = nullptr;
    QCheckBox* m_appRetrigger = nullptr;
    QComboBox* m_groupRetrigger = nullptr;
};

} // namespace quorvel
