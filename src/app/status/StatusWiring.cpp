#include "status/StatusWiring.h"

#include "actions/FeatureModuleID.h"
#include "environment/AppServices.h"
#include "environment/PlatformServices.h"
#include "foundation/SystemLog.h"
#include "quota/QuotaMonitorService.h"
#include "settings/SettingsModel.h"
#include "shell/EventLog.h"
#include "status/PanelStatsPresentationPolicy.h"
#include "status/SystemStatsScopePolicy.h"
#include "status/SystemStatsService.h"

#include <QPointer>

namespace quorvel {

StatusWiring::StatusWiring(AppServices& services)
    : m_services(services)
    , m_systemStats(std::make_unique<SystemStatsService>(1.0, services.platform().systemStatsReaders()))
{
    m_systemStats->onSnapshot = [self = QPointer(this)](const SystemStatsSnapshot& snapshot) {
        if (!self || !self->m_panelVisible)
            return;
        self->m_latestPanelSnapshot = snapshot;
        self->m_latestPanelSnapshotAt = EventLog::now();
        if (self->hardwareMonitorEnabled())
            emit self->panelSnapshotTaken(snapshot);
    };
    m_quotaModuleEnabled = std::make_shared<std::atomic<bool>>(
        services.settings().featureModuleState().isEnabled(FeatureModuleID::quotaMonitor));
    QuotaMonitorService::Options options;
    options.isModuleEnabled = [enabled = m_quotaModuleEnabled] { return enabled->load(); };
    m_quotaMonitor = std::make_unique<QuotaMonitorService>(std::move(options));
    connect(&services.settings(), &SettingsModel::didChange, this, &StatusWiring::handleSettingsChanged);
    applySamplingScope();
}

StatusWiring::~StatusWiring() = default;

bool StatusWiring::hardwareMonitorEnabled() const
{
    return m_services.settings().featureModuleState().isEnabled(FeatureModuleID::hardwareMonitor);
}

std::optional<SystemStatsSnapshot> StatusWiring::setPanelVisible(bool visible)
{
    m_panelVisible = visible;
    std::optional<SystemStatsSnapshot> cached;
    if (visible && hardwareMonitorEnabled())
        cached = PanelStatsPresentationPolicy::cachedSnapshot(m_latestPanelSnapshot, m_latestPanelSnapshotAt, EventLog::now());
    applySamplingScope();
    return cached;
}

void StatusWiring::showResourceManagement()
{
    SystemLog::write("Quorvel: window unavailable: ", QStringLiteral("resources"));
}

void StatusWiring::applySamplingScope()
{
    SystemStatsScopePolicy::Surfaces surfaces;
    surfaces.hardwareMonitorEnabled = hardwareMonitorEnabled();
    surfaces.tileShown = false; // no tray tile yet, whatever the setting says
    surfaces.tileMetrics = SystemStatsScopePolicy::tileMetrics(m_services.settings().statsMenuBarMetrics());
    surfaces.panelVisible = m_panelVisible;
    surfaces.resourceWindowVisible = m_resourceWindowVisible;
    if (const std::optional<SystemStatsSamplingScope> scope = SystemStatsScopePolicy::scope(surfaces))
        m_systemStats->start(*scope);
    else
        m_systemStats->stop();
}

void StatusWiring::syncQuotaModuleState()
{
    m_quotaModuleEnabled->store(m_services.settings().featureModuleState().isEnabled(FeatureModuleID::quotaMonitor));
    m_quotaMonitor->syncModuleState();
}

void StatusWiring::handleSettingsChanged(const QString& changedKey)
{
    switch (SettingsModel::defaultsKey(changedKey).value_or(SettingsDefaultsKey::appearance)) {
    case SettingsDefaultsKey::disabledFeatureModules:
        syncQuotaModuleState();
        applySamplingScope();
        break;
    case SettingsDefaultsKey::statsMenuBarTile:
    case SettingsDefaultsKey::statsMenuBarMetrics:
    case SettingsDefaultsKey::statsTileDensity:
        applySamplingScope();
        break;
    default:
        break;
    }
}

} // namespace quorvel
