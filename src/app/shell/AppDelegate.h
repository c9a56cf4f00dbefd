#pragma once

#include "environment/AppEnvironment.h"
#include "settings/LaunchOrigin.h"
#include "settings/LaunchPresentation.h"
#include "shell/AppTerminationGate.h"
#include "shell/InstanceRequest.h"
#include "shell/StatusItemPresentation.h"
#include "triggers/HotkeyService.h"
#include "triggers/ModifierMonitoring.h"
#include "triggers/PriorityHotkeyMonitorStatus.h"
#include "windows/SoftwareUpdater.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QTimer>

#include <memory>
#include <optional>

namespace quorvel {

class PreferenceStore;
class SettingsModel;
class StatusMenu;
class StatusTrayIcon;
class DateTrayIcon;
class SameUserProcesses;
class BindingRunner;

// The spine of the running application: owns the settings, the updater, the composition root,
// the hotkey service and the trigger monitors, the tray icon and its menu, and the quit gate,
// and runs the launch sequence in its fixed order. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(const QProcessEnvironment& environment, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence; `files` were given on the command line of this first launch.
    void didFinishLaunching(const InstanceRequest& ownRequest);
    // A second launch handed over its request.
    void handleInstanceRequest(const InstanceRequest& request);
    // Every quit path ends here: the menu item, SIGTERM, SIGINT, the session ending.
    void quit();

    AppEnvironment* environment() const { return m_environment.get(); }
    SettingsModel& settings() const { return *m_settings; }
    StatusTrayIcon* statusTrayIcon() const { return m_statusTray.get(); }
    StatusMenu* statusMenu() const { return m_statusMenu.get(); }
    bool applicationSetupCompleted() const { return m_applicationSetupCompleted; }
    // The clipboard text of copyDiagnostics.
    QString diagnosticsReport() const;

signals:
    // The gate replied: the event loop may end now.
    void terminationApproved();

private:
    // Launch steps.
    void terminateStaleSiblingInstances();
    void removeStaleTemporaryFiles();
    void applyAppLanguage();
    void applyAppearance();
    void configureStatusItem();
    void applyMenuBarDateVisibility();
    void installEnvironmentCallbacks();
    void registerLaunchHotkeys();
    // Registers the capture-mode chord while the screenshot module is on, releases it otherwise;
    // false when the chord was refused.
    bool syncCaptureModeHotkeyForFeatureModules();
    void configureModifierTapMonitor();
    void startDoubleTapMonitor();
    void observeSettings();

    void handleInitialOpenApplication(LaunchOrigin origin);
    void presentInitialLaunchExperience(LaunchOrigin origin);
    void present(LaunchPresentation presentation);
    void showOnboarding();
    void openFiles(const QStringList& files);

    void handleHotkeyAction(const HotkeyAction& action);
    // Global triggers and the bindings they run (AppDelegateTriggers.cpp).
    void createTriggerServices();
    void dispatchTriggerAction(const HotkeyAction& action);
    void runDoubleTap(GlobalTriggerModifier modifier, std::optional<DoubleTapSide> side);
    std::optional<FocusReturnTarget> triggerFocusReturnTarget();
    QStringList registerGlobalTriggers(const QStringList& keys);
    QStringList globalTriggersChanged(const QStringList& keys);
    QList<GlobalTriggerModifierSet> applySearchHotkeySettings(bool reportFailureInPanel);
    PriorityHotkeyMonitorStatus syncPriorityHotkeyStatus();
    void togglePanel();
    // The search chord: closes a panel being searched, turns a shown grid into search, or
    // opens the panel in search mode.
    void togglePanelSearch();
    void rebuildStatusItemMenu();
    void popUpStatusMenuFromPanel(QWidget* anchor);
    void applyStatusItemPresentation();
    void handleSettingsChanged(const QString& changedKey);
    void copyDiagnostics();
    void setStatus(const QString& text, bool settingsLink);
    AppTerminationGate& terminationGate();

    const QProcessEnvironment m_processEnvironment;
    std::shared_ptr<PreferenceStore> m_defaults;
    std::unique_ptr<SettingsModel> m_settings;
    std::unique_ptr<SoftwareUpdater> m_updater;
    std::unique_ptr<AppEnvironment> m_environment;
    std::unique_ptr<HotkeyService> m_hotkeyService;
    std::unique_ptr<ModifierTapMonitoring> m_modifierTapMonitor;
    std::unique_ptr<ModifierDoubleTapMonitoring> m_doubleTapMonitor;
    std::unique_ptr<BindingRunner> m_bindingRunner;
    QList<DirectHotkeyRequest> m_unavailableDirectHotkeys;
    QList<GlobalTriggerModifierSet> m_unavailableSearchHotkeys;
    PriorityHotkeyMonitorStatus m_priorityHotkeyStatus = PriorityHotkeyMonitorStatus::inactive;
    std::unique_ptr<AppTerminationGate> m_terminationGate;
    std::unique_ptr<StatusTrayIcon> m_statusTray;
    std::unique_ptr<StatusMenu> m_statusMenu;
    std::unique_ptr<DateTrayIcon> m_dateItem;
    std::unique_ptr<SameUserProcesses> m_siblings;

    bool m_handledInitialOpenApplicationEvent = false;
    bool m_applicationSetupCompleted = false;
    std::optional<LaunchOrigin> m_pendingInitialLaunchOrigin;
    bool m_isWorkingIndicatorVisible = false;
    std::optional<QString> m_menuBarFailureMessage;
    bool m_menuBarNeedsAttention = false;
    bool m_statusMenuOpenedFromPanel = false; // its closing hides the panel
    int m_expiryBadgeCount = 0;
    StatusItemPresentation::RecordingPhase m_recordingIndicatorState = StatusItemPresentation::RecordingPhase::idle;
};

} // namespace quorvel
