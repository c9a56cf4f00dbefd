#pragma once

#include <QObject>
#include <QPointer>

#include "app/settings/OnboardingWindow.h"
#include "app/settings/SettingsHost.h"
#include "app/settings/SettingsWindow.h"

#include <memory>
#include <optional>

namespace quorvel {

class DesktopPlatform;
class AppServices;
class BindingsTransfer;
class BindingsWiring;
class LaunchAtLoginServicing;
class LaunchAtLoginToggle;
class PanelWiring;
struct SettingsPageContext;

// The settings window and the first-run guide: made on first request, the window registered
// for the "openSettings" built-in and opened by the panel on its Invocation page, launch at
// login through the autostart folder, the bindings file's export and import, and the rebuild in
// the new language. A replaced binding list (an import, an edit in the panel) reaches the open
// window at once, so its next edit never undoes it. It answers the pages' questions itself.
// Main thread.
class SettingsWiring : public QObject, private SettingsHost {
    Q_OBJECT

public:
    SettingsWiring(AppServices& services, DesktopPlatform& desktopPlatform, BindingsWiring& bindings,
        PanelWiring& panel);
    ~SettingsWiring() override;

    // Without a page, on the one shown last.
    void showSettings(std::optional<SettingsPage> page = std::nullopt);
    // The guide, unless it is open already; over `panel` when it opens with the panel at launch.
    void showOnboarding(QWidget* panel = nullptr);

    SettingsWindow* settingsWindow() const { return m_window; }
    OnboardingWindow* onboardingWindow() const { return m_onboarding; }
    BindingsTransfer& transfer() const { return *m_transfer; }

private:
    QList<ActionBinding> bindings() const override;
    QSet<QString> unavailableGlobalKeys() const override;
    SettingsBindingUpdate applyBindings(const QList<ActionBinding>& bindings) override;
    SettingsBindingUpdate resetBindings() override;
    DesktopCapabilities desktopCapabilities() const override;
    RecordingSaveFolder::DefaultPlace recordingDefaultPlace() const override;
    bool updaterAutoCheck() const override;

    SettingsPageContext makeContext();
    SettingsWindow& window();
    void rebuildForLanguageChange();
    void showAbout();

    AppServices& m_services;
    DesktopPlatform& m_desktopPlatform;
    BindingsWiring& m_bindings;
    std::unique_ptr<LaunchAtLoginServicing> m_launchAtLoginService;
    std::unique_ptr<LaunchAtLoginToggle> m_launchAtLogin;
    std::unique_ptr<BindingsTransfer> m_transfer;
    QPointer<SettingsWindow> m_window;
    QPointer<OnboardingWindow> m_onboarding;
};

} // namespace quorvel
