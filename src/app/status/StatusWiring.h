#pragma once

#include "core/l10n/L10nKey.h"
#include "core/quota/QuotaSignal.h"
#include "core/settings/StatsMetric.h"
#include "core/status/StatsTilePresenter.h"
#include "core/status/SystemStatsSnapshot.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <optional>

namespace quorvel {

class DesktopPlatform;
class AppServices;
class MemoryManagementWindowController;
class QuotaMonitorService;
class StatsTileHost;
class SystemStatsService;

// System statistics, the tray's statistics tile, the resource window and the coding-agent quota.
// The sampler runs only in the scope some surface shows: the panel's footer while the panel is
// open, the tile's metrics while the tile is on the tray, the resource window while it is on
// screen. Without a tray to put it on, the tile's setting alone asks for no samples.
class StatusWiring : public QObject {
    Q_OBJECT

public:
    StatusWiring(AppServices& services, DesktopPlatform& desktopPlatform);
    ~StatusWiring() override;

    SystemStatsService& systemStats() { return *m_systemStats; }
    QuotaMonitorService& quotaMonitor() { return *m_quotaMonitor; }
    bool hardwareMonitorEnabled() const;

    // The panel opened or closed. Opening answers a sample of an earlier opening while it can
    // still pass for current.
    std::optional<SystemStatsSnapshot> setPanelVisible(bool visible);
    // The resource window on the tab of `metric`, made on first use and kept until the language
    // changes; nothing while the hardware module is off.
    void showResourceManagement(StatsMetric metric = StatsMetric::memory);
    MemoryManagementWindowController* resourceWindow() const { return m_resourceWindow.get(); }
    // A click on a footer metric: CPU, memory, GPU and disk open the resource window on their
    // tab; battery dismisses the panel and opens the desktop's power tool when one is installed;
    // network and quota do nothing.
    void openStatsMetric(StatsMetric metric);

    // The GPU and Disk tabs' tools, the first installed of each list opening.
    static const QStringList& systemMonitorDesktopIds();
    static const QStringList& diskUsageDesktopIds();
    static const QStringList& powerToolDesktopIds();

    // The tile shows while a host is set, the hardware module is on and its setting is on. The
    // host stays until it is detached.
    void setTileHost(StatsTileHost& host);
    // Takes the tile down without calling back: the host is going away.
    void detachTileHost();
    const StatsTilePresenter& tile() const { return m_tile; }
    // The recording mark in front of the metrics, or none.
    void setTileRecordingOverlay(const std::optional<RecordingOverlay>& overlay);
    // The host's colours changed.
    void renderTileIfPaletteChanged() { m_tile.renderIfPaletteChanged(); }
    // The tile's surface changed: its tooltip is set again, and it redraws if its key changed.
    void renderTile() { m_tile.renderCurrentPresentation(); }

signals:
    // A sample taken while the panel shows.
    void panelSnapshotTaken(const SystemStatsSnapshot& snapshot);
    // The quota service pushed new readings (or emptied them).
    void quotaSignalsChanged(const QList<QuotaSignal>& signalList);

private:
    void applySamplingScope();
    void applyTileVisibility();
    void refreshTileSettings();
    // Asks the quota service (from its cache within its refresh interval) for the weekly figure
    // the tile shows, while the tile shows the coding-agent metric; forgets it otherwise.
    void refreshTileQuotaIfNeeded();
    void closeResourceWindow();
    void setResourceWindowVisible(bool visible);
    void openFirstInstalled(const QStringList& desktopIds, L10nKey missingText);
    void syncQuotaModuleState();
    void handleSettingsChanged(const QString& changedKey);

    AppServices& m_services;
    DesktopPlatform& m_desktopPlatform;
    std::unique_ptr<SystemStatsService> m_systemStats;
    std::unique_ptr<QuotaMonitorService> m_quotaMonitor;
    // The quota service reads the module switch on its own queue: a copy kept current here.
    std::shared_ptr<std::atomic<bool>> m_quotaModuleEnabled;
    bool m_panelVisible = false;
    bool m_resourceWindowVisible = false;
    std::unique_ptr<MemoryManagementWindowController> m_resourceWindow;
    // The newest sample, whichever surface asked for it.
    std::optional<SystemStatsSnapshot> m_latestSnapshot;
    // The last sample taken while the panel showed, and when.
    std::optional<SystemStatsSnapshot> m_latestPanelSnapshot;
    std::optional<quint64> m_latestPanelSnapshotAt;
    StatsTilePresenter m_tile;
    StatsTileHost* m_tileHost = nullptr;
    // The coding-agent tool's weekly quota still available, for the tile.
    std::optional<double> m_latestCodexWeek;
};

} // namespace quorvel
