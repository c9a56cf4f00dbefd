#pragma once

#include "app/settings/SettingsPageContext.h"
#include "app/settings/SettingsPageView.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace quorvel {

class SegmentedControl;

// Language, updates, launch at login, the setup guide, and the tray items: date, statistics
// tile and the five menu shortcuts.
class SettingsGeneralPage : public SettingsPageView {
    Q_OBJECT

public:
    explicit SettingsGeneralPage(const SettingsPageContext& context, QWidget* parent = nullptr);
    void refresh(std::optional<SettingsDefaultsKey> changedKey) override;

    QCheckBox* launchAtLoginCheckbox() const { return m_launchAtLogin; }
    QLabel* launchAtLoginStatusLabel() const { return m_launchAtLoginStatus; }

signals:
    void onboardingRequested();
    // Only while there is an updater.
    void updaterAutoCheckChanged(bool on);

private:
    QWidget* makeLaunchAtLoginControl();
    QWidget* makeFavoritesControl();
    void showLaunchAtLogin();
    void refreshFavorites();
    void favoriteChosen(int slot, int index);
    void storeMetrics();

    SettingsPageContext m_context;
    SegmentedControl* m_language = nullptr;
    QCheckBox* m_autoUpdate = nullptr;
    QCheckBox* m_launchAtLogin = nullptr;
    QLabel* m_launchAtLoginStatus = nullptr;
    QPushButton* m_launchAtLoginSettings = nullptr;
    QCheckBox* m_date = nullptr;
    QCheckBox* m_statsTile = nullptr;
    QList<QCheckBox*> m_metrics;
    SegmentedControl* m_density = nullptr;
    QList<QComboBox*> m_favorites;
};

} // namespace quorvel
