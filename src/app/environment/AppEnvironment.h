#pragma once

#include "actions/ActionBinding.h"
#include "bindings/BindingStore.h"
#include "platform/desktop/DesktopIconsSwitch.h"
#include "shell/AppTerminationGate.h"
#include "shell/AppWindowActionRoute.h"
#include "shell/EventLog.h"
#include "shell/RuntimeLaunchPolicy.h"
#include "status/SystemStatsSnapshot.h"
#include "triggers/BindingTriggerResolver.h"
#include "windows/FocusReturnTarget.h"
#include "windows/PanelWindow.h"
#include "windows/ToolWindows.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace quorvel {

class SettingsModel;
class ActionExecutor;
class AnnotationLibrary;
class ClipboardMonitor;
class DesktopClipboard;
class ExpiryStore;
class QuotaMonitorService;
class RunningAppControlling;
class AppGroupSession;
class RecentScreenCaptureStore;
class SystemStatsService;
class TextTranslating;
class TranslatorLauncher;

// The composition root: builds, owns and wires every service, store and window of the
// subsystems the delegate does not own, in one fixed order (the constructor reads as that
// list). Each subsystem's wiring lives in its own file beside this one. Callbacks handed to
// other objects hold the environment weakly through QPointer guards.
class AppEnvironment : public QObject {
    Q_OBJECT

public:
    AppEnvironment(SettingsModel& settings, const QProcessEnvironment& environment, QObject* parent = nullptr);
    ~AppEnvironment() override;

    // Set by the delegate after construction.
    std::function<void(int)> onExpiryBadgeChanged;
    std::function<void()> onShowOnboarding;
    std::function<void()> onShowAbout;
    std::function<void()> onOpenSupport;
    std::function<void(bool isRecording)> onRecordingStateChanged;
    // Registers the global direct keys; returns those that failed.
    std::function<QStringList(const QStringList& keys)> onGlobalTriggersChanged;
    std::function<bool()> updaterAutoCheckProvider;
    std::function<void(bool)> updaterAutoCheckSetter;
    // Copies the support diagnostics; for the settings window's help page.
    std::function<void()> onCopyDiagnostics;

    // How the bindings were obtained: "Bindings: <path>" or a seed fallback, last one shown.
    const QStringList& startupMessages() const { return m_startupMessages; }
    bool usedSeedFallback() const { return m_usedSeedFallback; }
    const QList<ActionBinding>& bindings() const { return m_bindings; }
    const BindingTriggerResolver& bindingTriggerResolver() const { return m_bindingTriggerResolver; }
    const QSet<QString>& unavailableGlobalTriggerKeys() const { return m_unavailableGlobalTriggerKeys; }
    std::optional<QString> bindingsFilePath() const;
    // The folder of the bindings file, or the temporary folder without a store.
    QString dataFolder() const;
    EventLog& eventLog() { return *m_eventLog; }
    PanelWindow& panel() { return *m_panel; }
    ToolWindows& toolWindows() { return *m_toolWindows; }
    FocusReturning& focusReturner() { return *m_focusReturner; }
    // Runs bindings; nothing until action execution is wired.
    ActionExecutor* actionExecutor() const { return m_actionExecutor.get(); }
    // Services and stores built at launch, for the windows and actions that use them.
    SystemStatsService& systemStats() { return *m_systemStats; }
    QuotaMonitorService& quotaMonitor() { return *m_quotaMonitor; }
    RecentScreenCaptureStore& recentScreenCaptureStore() { return *m_recentScreenCaptureStore; }
    AnnotationLibrary& annotationLibrary() { return *m_annotationLibrary; }
    ClipboardMonitor& clipboardMonitor() { return *m_clipboardMonitor; }
    // Built on first use, in the data folder.
    ExpiryStore& expiryStore();
    // The application to re-activate after the action running now.
    std::optional<FocusReturnTarget> activeActionFocusReturnTarget;

    QStringList installTriggerResolver(const BindingTriggerResolver& resolver);
    void setGlobalTriggerRegistrationFailures(const QStringList& keys);
    // What became of an edited binding list.
    struct EditedBindingsOutcome {
        bool saved = false; // written to the bindings file
        QString error; // why not, as shown on the panel's status line; empty when saved
        QStringList unavailableGlobalKeys; // global keys the desktop refused after adopting the list
        explicit operator bool() const { return saved; }
    };
    // The panel's key-grid edits: validate, save, adopt and re-register the global keys. A list
    // that fails validation or saving is not adopted (one log line, the error on the panel's
    // status line) and the file stays as it was. Without a bindings file the list is adopted for
    // this run only and the status line says it was not saved.
    EditedBindingsOutcome applyEditedBindings(const QList<ActionBinding>& bindings);

    // Launch duties the delegate calls once.
    void startExpiryNotificationRouting();
    void startExpiryBadgeMonitoring();
    void prewarmTextRecognition();
    void showResourceManagement();
    void syncTransientCaptureMonitor();

    // Quitting.
    AppTerminationGate::RecordingPhase recordingPhase() const;
    void stopActiveRecording();
    void flushClipboardHistory(AppTerminationGate::FlushCompletion completion);

    // Requests from the tray and the delegate.
    // Runs an application-window built-in (AppWindowActions.cpp); false, doing nothing, for any
    // other id. `sourceWindow` is our window that was active when the panel opened, if any.
    bool runAppWindowAction(const QString& builtInActionID, const std::optional<FocusReturnTarget>& focusReturnTarget = std::nullopt,
        QWindow* sourceWindow = nullptr);
    // Moves the target's window, else the active one, and gives the target the focus back.
    void arrangeWindow(WindowArrangement arrangement, const std::optional<FocusReturnTarget>& focusReturnTarget);
    void showSettings();
    // The translator window, or a receipt saying translation is not available here.
    void showTranslator();
    void runMenuBarFavorite(const QString& builtInActionID);
    // The panel's close-group item: asks the group's running applications to quit.
    void closeAppGroup(const ActionBinding& binding);
    void openMarkdownFile(const QString& path);
    // Shows the bindings file selected in the file manager, or writes its path to the file named
    // by QUORVEL_REVEAL_LOG instead; false when there is no bindings file.
    bool revealBindingsFile();
    bool keepAwakeIsActive() const;
    bool toggleKeepAwake();
    bool desktopIconsAreHidden() const;
    bool toggleDesktopIcons();
    void updateFeatureModuleState();
    void applySystemStatsSettings();
    void reloadForLanguageChange();

private:
    // Construction steps, in order; each is defined in its subsystem's wiring file.
    void wireSystemStatistics();       // StatusWiring.cpp
    void wireRunningApplications();    // ActionWiring.cpp
    void wireWindowArrangement();      // ActionWiring.cpp
    void wireExpiryNotifications();    // ExpiryWiring.cpp
    void wireBindingStore();           // BindingsWiring.cpp
    void wireTextServices();           // ActionWiring.cpp
    void wireCaptureServices();        // CaptureWiring.cpp
    void wirePasteboard();             // ClipboardWiring.cpp
    void wireActionExecution();        // ActionWiring.cpp
    void wireTriggerResolver();        // BindingsWiring.cpp
    void wireEventLog();               // BindingsWiring.cpp
    void wireClipboardMonitor();       // ClipboardWiring.cpp
    void wirePanel();                  // PanelWiring.cpp
    void wireToolWindows();            // PanelWiring.cpp
    void wireFocusReturn();            // PanelWiring.cpp
    void syncClipboardMonitorLifecycle(); // ClipboardWiring.cpp

    // The switch of the desktop this session runs (XDG_CURRENT_DESKTOP).
    DesktopIconsSwitch desktopIconsSwitch() const;
    void adoptBindings(const QList<ActionBinding>& bindings, const QString& message);
    void refreshExpiryBadge();
    void syncQuotaModuleState();           // StatusWiring.cpp

    SettingsModel& m_settings;
    const QProcessEnvironment m_environment;
    const RuntimeLaunchPolicy m_launchPolicy;

    // Subsystem services, declared before everything that may use them.
    std::unique_ptr<SystemStatsService> m_systemStats;
    std::optional<SystemStatsSnapshot> m_latestSystemStatsSnapshot;
    // The last sample taken while the panel showed (every metric), and when.
    std::optional<SystemStatsSnapshot> m_latestFullSystemStatsSnapshot;
    std::optional<quint64> m_latestFullSystemStatsSampledAt;
    bool m_panelVisibleForStats = false;
    bool m_resourceManagementVisibleForStats = false;
    std::unique_ptr<QuotaMonitorService> m_quotaMonitor;
    std::shared_ptr<std::atomic<bool>> m_quotaModuleEnabled;
    std::unique_ptr<ExpiryStore> m_expiryStore;
    QTimer m_expiryBadgeTimer;
    std::unique_ptr<RecentScreenCaptureStore> m_recentScreenCaptureStore;
    std::unique_ptr<AnnotationLibrary> m_annotationLibrary;
    // The history's and the actions' clipboard (the executor's boundary for background runs).
    std::shared_ptr<DesktopClipboard> m_pasteboard;
    std::unique_ptr<ClipboardMonitor> m_clipboardMonitor;

    std::optional<BindingStore> m_store;
    QList<ActionBinding> m_bindings;
    QStringList m_startupMessages;
    bool m_usedSeedFallback = false;
    bool m_backedUpBeforeFirstSave = false;
    BindingTriggerResolver m_bindingTriggerResolver;
    QStringList m_directTriggerKeys;
    QSet<QString> m_unavailableGlobalTriggerKeys;
    std::unique_ptr<EventLog> m_eventLog;
    std::unique_ptr<PanelWindow> m_panel;
    std::unique_ptr<ToolWindows> m_toolWindows;
    std::unique_ptr<FocusReturning> m_focusReturner;
    std::shared_ptr<RunningAppControlling> m_runningApps; // shared with the executor
    std::shared_ptr<AppGroupSession> m_appGroupSession;   // shared with the executor
    std::shared_ptr<TextTranslating> m_translator;         // shared with the executor
    std::unique_ptr<TranslatorLauncher> m_translatorLauncher; // made on first use
    std::unique_ptr<ActionExecutor> m_actionExecutor;
    bool m_clipboardMonitoringAllowed = true;
    std::optional<bool> m_previousClipboardCollectionState;
};

} // namespace quorvel
