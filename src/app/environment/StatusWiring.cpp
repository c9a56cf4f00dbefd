// System statistics and the coding-agent quota. The sampler runs only in the scope some
// surface shows; the tray statistics tile is not drawn on this platform's tray yet, so the
// tile setting alone asks for no samples.
#include "environment/AppEnvironment.h"

#include "actions/FeatureModuleID.h"
#include "platform/proc/LiveSystemStatsReaders.h"
#include "quota/QuotaMonitorService.h"
#include "settings/SettingsModel.h"
#include "status/SystemStatsScopePolicy.h"
#include "status/SystemStatsService.h"

#include <QPointer>

namespace quorvel {

void AppEnvironment::wireSystemStatistics()
{
    m_systemStats = std::make_unique<SystemStatsService>(1.0, LiveSystemStatsReaders::make());
    m_systemStats->onSnapshot = [self = QPointer(this)](const SystemStatsSnapshot& snapshot) {
        if (self)
            self->m_latestSystemStatsSnapshot = snapshot;
    };

    // The service reads the module switch on its own queue, so it gets a copy kept current here.
    m_quotaModuleEnabled = std::make_shared<std::atomic<bool>>(
        m_settings.featureModuleState().isEnabled(FeatureModuleID::quotaMonitor));
    QuotaMonitorService::Options options;
    options.isModuleEnabled = [enabled = m_quotaModuleEnabled] { return enabled->load(); };
    m_quotaMonitor = std::make_unique<QuotaMonitorService>(std::move(options));
}

void AppEnvironment::syncQuotaModuleState()
{
    m_quotaModuleEnabled->store(m_settings.featureModuleState().isEnabled(FeatureModuleID::quotaMonitor));
    m_quotaMonitor->syncModuleState();
}

void AppEnvironment::applySystemStatsSettings()
{
    SystemStatsScopePolicy::Surfaces surfaces;
    surfaces.hardwareMonitorEnabled = m_settings.featureModuleState().isEnabled(FeatureModuleID::hardwareMonitor);
    surfaces.tileShown = false; // no tray tile yet, whatever the setting says
    surfaces.tileMetrics = SystemStatsScopePolicy::tileMetrics(m_settings.statsMenuBarMetrics());
    surfaces.panelVisible = m_panelVisibleForStats;
    surfaces.resourceWindowVisible = m_resourceManagementVisibleForStats;
    if (const std::optional<SystemStatsSamplingScope> scope = SystemStatsScopePolicy::scope(surfaces))
        m_systemStats->start(*scope);
    else
        m_systemStats->stop();
}

void AppEnvironment::showResourceManagement()
{
    (void)m_toolWindows->showResourceManagement();
}

} // namespace quorvel
