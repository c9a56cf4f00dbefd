/*
 * Builds the services the subsystems share and points window placement at the desktop's focused
 * window for as long as they exist.
 */
#include "app/environment/AppServices.h"

#include "app/environment/AppWindowRouter.h"
#include "app/environment/DesktopPlatform.h"
#include "app/views/ReachableWindows.h"
#include "app/views/WindowPlacement.h"
#include "core/shell/EventLog.h"
#include "core/windows/PanelWindow.h"

#include <QGuiApplication>

namespace quorvel {

// Member order matters: the kept status line must exist before m_panel takes its pointer. The
// router's callback reads m_panel at each call, so a later setPanel() redirects its reports too.
AppServices::AppServices(
    SettingsModel& settings, const QProcessEnvironment& environment, DesktopPlatform& desktop)
    : m_settings(settings)
    , m_environment(environment)
    , m_launchPolicy(RuntimeLaunchPolicy::fromEnvironment(environment))
    , m_focusReturner(desktop.focusReturner())
    , m_eventLog(std::make_unique<EventLog>(EventLog::filePathFromEnvironment()))
    , m_statusKeeper(std::make_unique<UnavailablePanelWindow>())
    , m_panel(m_statusKeeper.get())
    , m_router(std::make_unique<AppWindowRouter>(
          settings, m_focusReturner, [this]() -> PanelWindow& { return *m_panel; }))
{
    WindowPlacement::followFocusOf(&desktop.focusedWindowLocator());
    // Skipped under a plain QCoreApplication, which has no windows.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        new ReachableWindows(this);
}

AppServices::~AppServices()
{
    WindowPlacement::followFocusOf(nullptr);
}

void AppServices::setDataFolder(const QString& folder, bool persistent)
{
    m_dataFolder = folder;
    m_hasDataFolder = persistent;
}

} // namespace quorvel
