/*
 * Lays out the panel settings as titled rows and ties each control to one value of the settings
 * model. The constructor builds the controls and connects user input to the model's setters;
 * refresh() goes the other way and loads the stored values into the controls. The segmented
 * control and the pop-up work with positions, so both directions have to agree on which position
 * means which value.
 */
#include "app/settings/SettingsPanelPage.h"

#include "app/settings/SegmentedControl.h"
#include "app/settings/SettingsRows.h"
#include "app/views/DeliberatePopUp.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

namespace quorvel {
namespace {

// The position here is the pop-up's item index: picking index 1 stores closeConfirm, and a stored
// close selects index 2. Keep it in the same order as the items added in the constructor.
constexpr std::array<AppGroupRetriggerBehavior, 3> groupOrder { AppGroupRetriggerBehavior::toggleHide,
    AppGroupRetriggerBehavior::closeConfirm, AppGroupRetriggerBehavior::close };

} // namespace

SettingsPanelPage::SettingsPanelPage(const SettingsPageContext& context, QWidget* parent)
    : SettingsPageView(parent)
    , m_context(context)
{
    // The pointer is dereferenced at once, so the context must carry a model although the field
    // defaults to null. The lambdas below keep this reference and so need the model to outlive the
    // page.
    SettingsModel& settings = *m_context.settings;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(14);
    m_openMode = new SegmentedControl(
        { L10n::tr(L10nKey::settingsPanelModeKeyGrid), L10n::tr(L10nKey::settingsPanelModeSearch) });
    m_openMode->setFixedWidth(220);
    connect(m_openMode, &SegmentedControl::segmentChosen, this, [&settings](int index) {
        // The segment index picks from the enumeration's own order, which therefore has to match
        // the two labels above and the fixed 0 and 1 in refresh().
        constexpr auto modes = allCases<PanelOpenMode>();
        if (index >= 0 && index < static_cast<int>(modes.size()))
            settings.setPanelOpenMode(modes[static_cast<std::size_t>(index)]);
    });
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsPanelOpensInTitle),
        L10n::tr(L10nKey::settingsPanelOpensInDescription), m_openMode));
    m_tileNames = new QCheckBox(L10n::tr(L10nKey::settingsTileNamesToggle));
    connect(m_tileNames, &QCheckBox::clicked, &settings, &SettingsModel::setShowTileActionNames);
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsTileNamesTitle),
        L10n::tr(L10nKey::settingsTileNamesDescription), m_tileNames));
    m_inputSource = new QCheckBox(L10n::tr(L10nKey::settingsSearchInputSourceToggle));
    connect(m_inputSource, &QCheckBox::clicked, &settings, &SettingsModel::setSearchAutoSwitchesInputSource);
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsSearchInputSourceTitle),
        L10n::tr(L10nKey::settingsSearchInputSourceDescription), m_inputSource));
    m_appRetrigger = new QCheckBox(L10n::tr(L10nKey::settingsAppRetriggerHidesToggle));
    connect(m_appRetrigger, &QCheckBox::clicked, &settings, &SettingsModel::setAppRetriggerHides);
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsAppRetriggerHidesTitle),
        L10n::tr(L10nKey::settingsAppRetriggerHidesDescription), m_appRetrigger));
    m_groupRetrigger = new DeliberatePopUp;
    m_groupRetrigger->addItems({ L10n::tr(L10nKey::settingsAppGroupRetriggerActivate),
        L10n::tr(L10nKey::settingsAppGroupRetriggerCloseConfirm),
        L10n::tr(L10nKey::settingsAppGroupRetriggerClose) });
    // activated reports a user's choice and stays silent on setCurrentIndex(), so loading the
    // stored value in refresh() doesn't write it again.
    connect(m_groupRetrigger, &QComboBox::activated, this, [&settings](int index) {
        if (index >= 0 && index < static_cast<int>(groupOrder.size()))
            settings.setAppGroupRetrigger(groupOrder[static_cast<std::size_t>(index)]);
    });
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsAppGroupRetriggerTitle),
        L10n::tr(L10nKey::settingsAppGroupRetriggerDescription), m_groupRetrigger));
    page->addStretch(1);
}

void SettingsPanelPage::refresh(std::optional<SettingsDefaultsKey>)
{
    const SettingsModel& settings = *m_context.settings;
    m_openMode->setSelectedIndex(settings.panelOpenMode() == PanelOpenMode::search ? 1 : 0);
    m_tileNames->setChecked(settings.showTileActionNames());
    m_inputSource->setChecked(settings.searchAutoSwitchesInputSource());
    m_appRetrigger->setChecked(settings.appRetriggerHides());
    // The reverse lookup turns the stored behaviour into its item index; a value outside the table
    // falls back to the first item.
    const auto found = std::find(groupOrder.begin(), groupOrder.end(), settings.appGroupRetrigger());
    m_groupRetrigger->setCurrentIndex(
        found == groupOrder.end() ? 0 : static_cast<int>(found - groupOrder.begin()));
}

} // namespace quorvel
