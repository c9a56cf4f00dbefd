#include "app/environment/AppServices.h"

#include "app/environment/AppWindowRouter.h"
#include "app/environment/PlatformServices.h"
#include "core/shell/EventLog.h"
#include "core/windows/PanelWindow.h"

namespace quorvel {

AppServices::AppServices(
    SettingsModel& settings, const QProcessEnvironment& environment, PlatformServices& platform)
    : m_settings(settings)
    , m_environment(environment)
    , m_launchPolicy(RuntimeLaunchPolicy::fromEnvironment(environment))
    , m_platform(platform)
    , m_eventLog(std::make_unique<EventLog>(EventLog::filePathFromEnvironment()))
    , m_statusKeeper(std::make_unique<UnavailablePanelWindow>())
    , m_panel(m_statusKeeper.get())
    , m_router(std::make_unique<AppWindowRouter>(
          settings, platform.focusReturner(), [this]() -> PanelWindow& { return *m_panel; }))
{
}

AppServices::~AppServices() = default;

FocusReturning& AppServices::focusReturner() const
{
    return m_platform.focusReturner();
}

void AppServices::setDataFolder(const QString& folder, bool persistent)
{
    m_dataFolder = folder;
    m_hasDataFolder = persistent;
}

} // namespace quorvel
