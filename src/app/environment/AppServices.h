#pragma once

#include "core/shell/RuntimeLaunchPolicy.h"
#include "core/windows/FocusReturnTarget.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

class ActionExecutor;
class AppWindowRouter;
class EventLog;
class DesktopPlatform;
class FocusReturning;
class PanelWindow;
class SettingsModel;

// What every subsystem's wiring may use. The environment makes it before the first subsystem;
// the executor, the data folder and the panel are filled in by the subsystems that own them, in
// the environment's order, so a later subsystem finds them set. Main thread.
class AppServices : public QObject {
    Q_OBJECT

public:
    AppServices(SettingsModel& settings, const QProcessEnvironment& environment, DesktopPlatform& desktop);
    ~AppServices() override;

    SettingsModel& settings() const { return m_settings; }
    const QProcessEnvironment& environment() const { return m_environment; }
    const RuntimeLaunchPolicy& launchPolicy() const { return m_launchPolicy; }
    EventLog& eventLog() const { return *m_eventLog; }
    FocusReturning& focusReturner() const { return m_focusReturner; }
    AppWindowRouter& router() const { return *m_router; }
    // The status line every subsystem reports to: the panel's, or a kept line before it exists.
    PanelWindow& panel() const { return *m_panel; }
    // Nothing where bindings cannot run (no clipboard: the bootstrap and process tests).
    ActionExecutor* executor() const { return m_executor; }
    // The folder of the bindings file; without a bindings store, the user's private temporary
    // folder, or empty when the data stays in memory.
    const QString& dataFolder() const { return m_dataFolder; }
    // False when the data files stay in memory or in the private temporary folder.
    bool hasDataFolder() const { return m_hasDataFolder; }

    // Nothing: back to the kept status line.
    void setPanel(PanelWindow* panel) { m_panel = panel ? panel : m_statusKeeper.get(); }
    void setExecutor(ActionExecutor* executor) { m_executor = executor; }
    void setDataFolder(const QString& folder, bool persistent);

    // The application to re-activate after the action that runs now: whoever starts a run sets
    // it, the windows that follow a capture read it, the run's end clears it.
    const std::optional<FocusReturnTarget>& activeActionFocusReturnTarget() const
    {
        return m_activeFocusReturnTarget;
    }
    void setActiveActionFocusReturnTarget(const std::optional<FocusReturnTarget>& target)
    {
        m_activeFocusReturnTarget = target;
    }

    // After the language in effect changed: windows reload their texts.
    void announceLanguageChange() { emit languageChanged(); }

signals:
    void languageChanged();

private:
    SettingsModel& m_settings;
    const QProcessEnvironment m_environment;
    const RuntimeLaunchPolicy m_launchPolicy;
    FocusReturning& m_focusReturner;
    std::unique_ptr<EventLog> m_eventLog;
    std::unique_ptr<PanelWindow> m_statusKeeper;
    PanelWindow* m_panel = nullptr;
    std::unique_ptr<AppWindowRouter> m_router;
    ActionExecutor* m_executor = nullptr;
    QString m_dataFolder;
    bool m_hasDataFolder = false;
    std::optional<FocusReturnTarget> m_activeFocusReturnTarget;
};

} // namespace quorvel
