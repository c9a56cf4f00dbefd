#pragma once

#include "core/settings/LaunchOrigin.h"
#include "core/settings/LaunchPresentation.h"
#include "core/shell/AppTerminationGate.h"
#include "core/shell/InstanceRequest.h"
#include "core/windows/SoftwareUpdater.h"

#include <QObject>
#include <QProcessEnvironment>

#include <memory>
#include <optional>

namespace quorvel {

class AppEnvironment;
class ApplicationKeys;
class OpenMenuKeys;
class PlatformServices;
class PreferenceFileStore;
class QtTranslations;
class SettingsModel;
class StatsTrayTile;
class StatusMenu;
class StatusTrayIcon;
class TrayController;
class TriggerController;

// The spine of the running application: owns the settings, the updater, the platform services,
// the composition root, the tray, the global triggers and the quit gate, and runs the launch
// sequence in its fixed order. Main thread only.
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
    // What a launch or a reopen shows: the panel, and on the first launch the guide over it.
    void present(LaunchPresentation presentation);

    AppEnvironment* environment() const { return m_environment.get(); }
    SettingsModel& settings() const { return *m_settings; }
    StatusTrayIcon* statusTrayIcon() const;
    StatusMenu* statusMenu() const;
    // While the statistics tile is on the tray.
    StatsTrayTile* statsTile() const;
    bool applicationSetupCompleted() const { return m_applicationSetupCompleted; }
    // What the quit still waits for, or what still works past it, in words for a log line.
    QStringList pendingQuitWork() const;
    // The recording work a quit under way waits for (the movie being finished, its GIF), in words
    // for a log line; empty when it waits for none.
    QString pendingRecordingWork() const;
    // The clipboard text of copyDiagnostics.
    QString diagnosticsReport() const;
    // Puts the diagnostics report on the clipboard for a support message and says so in a
    // receipt. No menu offers it; support asks for it.
    void copyDiagnostics();

signals:
    // A quit began and waits for what the gate names (not sent when nothing is waited for); the
    // gate replies once that is done.
    void terminationRequested();
    // The gate replied: the event loop may end now.
    void terminationApproved();

private:
    // Launch steps.
    void terminateStaleSiblingInstances();
    void removeStaleTemporaryFiles();
    void applyAppLanguage();
    void applyAppearance();
    void connectEnvironment();
    // Clears what killed saves left, tells the user of data files that could not be read, and
    // of settings that fail to save from now on.
    void reportDataFiles();

    void handleInitialOpenApplication(LaunchOrigin origin);
    void presentInitialLaunchExperience(LaunchOrigin origin);
    void openFiles(const QStringList& files);
    void checkForUpdates();
    void handleSettingsChanged(const QString& changedKey);
    AppTerminationGate& terminationGate();
    AppTerminationGate::RecordingPhase recordingPhase() const;

    const QProcessEnvironment m_processEnvironment;
    std::shared_ptr<PreferenceFileStore> m_defaults;
    std::unique_ptr<SettingsModel> m_settings;
    std::unique_ptr<SoftwareUpdater> m_updater;
    // Destroyed in reverse: the triggers and the tray use the environment, which uses the platform.
    std::unique_ptr<PlatformServices> m_platform;
    std::unique_ptr<AppEnvironment> m_environment;
    std::unique_ptr<TrayController> m_tray;
    std::unique_ptr<TriggerController> m_triggers;
    std::unique_ptr<ApplicationKeys> m_applicationKeys;
    std::unique_ptr<OpenMenuKeys> m_openMenuKeys;
    std::unique_ptr<QtTranslations> m_qtTranslations;
    std::unique_ptr<AppTerminationGate> m_terminationGate;

    bool m_handledInitialOpenApplicationEvent = false;
    bool m_applicationSetupCompleted = false;
    // What the start could not read of the data files, for the launch's status line.
    QString m_startNotice;
    std::optional<LaunchOrigin> m_pendingInitialLaunchOrigin;
    // Requests of other launches that came before this launch's own files were opened: they
    // follow them, in the order they came, so that none is lost and the last one asked for shows.
    std::optional<QList<InstanceRequest>> m_requestsBeforeOwn { std::in_place };
};

} // namespace quorvel
