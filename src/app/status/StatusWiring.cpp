/*
 * Feeds one statistics sampler and one quota service to the surfaces that show them. Each sample
 * enters through the callback set in the constructor, gets the last known weekly quota figure
 * added, and goes on to the tile, the resource window and the panel as far as each is showing.
 * When one of these surfaces or a related setting changes, applySamplingScope works out again what
 * the sampler has to measure. The tile has to be shown or hidden before that call, because the
 * scope is read from the tile's actual state and not from its setting.
 */
#include "app/status/StatusWiring.h"

#include "app/environment/AppServices.h"
#include "app/environment/DesktopPlatform.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/status/MemoryManagementWindowController.h"
#include "app/status/StatsTileHost.h"
#include "core/actions/FeatureModuleID.h"
#include "core/appmemory/ApplicationMemoryService.h"
#include "core/execution/FeedbackTiming.h"
#include "core/execution/URLOpening.h"
#include "core/l10n/L10n.h"
#include "core/quota/CodexWeeklyQuotaRefresh.h"
#include "core/quota/QuotaMonitorService.h"
#include "core/settings/SettingsModel.h"
#include "core/shell/EventLog.h"
#include "core/status/PanelStatsPresentationPolicy.h"
#include "core/status/SystemStatsScopePolicy.h"
#include "core/status/SystemStatsService.h"
#include "core/windows/PanelWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

namespace quorvel {

StatusWiring::StatusWiring(AppServices& services, DesktopPlatform& desktopPlatform)
    : m_services(services)
    , m_desktopPlatform(desktopPlatform)
    , m_systemStats(std::make_unique<SystemStatsService>(1.0, m_desktopPlatform.systemStatsReaders()))
{
    // The QPointer turns a call that arrives after this object is gone into nothing.
    m_systemStats->onSnapshot = [self = QPointer(this)](SystemStatsSnapshot snapshot) {
        if (!self)
            return;
        // The quota figure is added before the snapshot is copied anywhere, so all surfaces show
        // the same one. A figure that the refresh below brings in comes too late for this sample
        // and is drawn with the next.
        snapshot.codexWeekPercent = self->m_latestCodexWeek;
        self->m_latestSnapshot = snapshot;
        if (self->m_tile.isShown()) {
            self->m_tile.latestSnapshot = snapshot;
            self->m_tile.renderCurrentPresentation();
            self->refreshTileQuotaIfNeeded();
        }
        // The window object outlives its closing, so the pointer alone does not tell whether it is
        // on screen.
        if (self->m_resourceWindow && self->m_resourceWindowVisible) {
            self->m_resourceWindow->latestSystemSnapshot = snapshot;
            self->m_resourceWindow->updateSummary();
        }
        // Samples taken while the panel is closed stay out of its cache: their scope may cover
        // only what the tile or the window needs.
        if (!self->m_panelVisible)
            return;
        self->m_latestPanelSnapshot = snapshot;
        self->m_latestPanelSnapshotAt = EventLog::now();
        if (self->hardwareMonitorEnabled())
            emit self->panelSnapshotTaken(snapshot);
    };
    // The flag is shared, not a plain member: the service's callback below holds its own
    // reference, so reading it needs nothing from this object. It has to exist before that
    // callback captures it.
    m_quotaModuleEnabled = std::make_shared<std::atomic<bool>>(
        services.settings().featureModuleState().isEnabled(FeatureModuleID::quotaMonitor));
    QuotaMonitorService::Options options;
    options.isModuleEnabled = [enabled = m_quotaModuleEnabled] { return enabled->load(); };
    m_quotaMonitor = std::make_unique<QuotaMonitorService>(std::move(options));
    m_quotaMonitor->onSignalsChanged = [self = QPointer(this)](const QList<QuotaSignal>& signalList) {
        if (!self)
            return;
        self->m_latestCodexWeek = CodexWeeklyQuotaRefresh::apply(signalList);
        emit self->quotaSignalsChanged(signalList);
    };
    connect(&services.settings(), &SettingsModel::didChange, this, &StatusWiring::handleSettingsChanged);
    // The window's texts are built once: the next request builds it in the new language.
    connect(&services, &AppServices::languageChanged, this, [this] {
        // Closing comes before the release, while the window's visibility signal is still
        // connected to the sampling scope.
        closeResourceWindow();
        m_resourceWindow.reset();
    });
    applySamplingScope();
}

StatusWiring::~StatusWiring()
{
    detachTileHost();
    // Members are destroyed after this body, and m_tile goes before m_resourceWindow. A visibility
    // signal from the dying window would otherwise run applySamplingScope on a tile that no longer
    // exists.
    if (m_resourceWindow)
        disconnect(m_resourceWindow.get(), nullptr, this, nullptr);
}

bool StatusWiring::hardwareMonitorEnabled() const
{
    return m_services.settings().featureModuleState().isEnabled(FeatureModuleID::hardwareMonitor);
}

// Closing the panel, or opening it with the hardware module off, answers nothing. On opening, the
// policy compares the time of the stored sample with the present time and decides whether it may
// still be shown; the caller can then fill the panel without waiting for the sampler.
std::optional<SystemStatsSnapshot> StatusWiring::setPanelVisible(bool visible)
{
    m_panelVisible = visible;
    std::optional<SystemStatsSnapshot> cached;
    if (visible && hardwareMonitorEnabled())
        cached = PanelStatsPresentationPolicy::cachedSnapshot(
            m_latestPanelSnapshot, m_latestPanelSnapshotAt, EventLog::now());
    applySamplingScope();
    return cached;
}

void StatusWiring::showResourceManagement(StatsMetric metric)
{
    // The panel is left open on this path, since it is what carries the message.
    if (!hardwareMonitorEnabled()) {
        m_services.panel().setStatus(
            L10n::tr(L10nKey::moduleDisabledStatusFormat, L10n::tr(L10nKey::memoryManagementTitle)), false);
        return;
    }
    // The panel floats above every window: the resource window would open behind it.
    m_services.panel().dismissPanel();
    if (!m_resourceWindow) {
        const QString self = QCoreApplication::applicationName();
        RunningApplicationsAccess access = m_desktopPlatform.runningApplications(self);
        MemoryManagementWindowController::Dependencies dependencies {
            .service = std::make_unique<ApplicationMemoryService>(3.0, access.readers, self),
            .requestNormalQuit = access.requestNormalQuit,
            .iconFor =
                [iconName = access.iconName, windowIcon = access.windowIcon](const QString& bundlePath) {
                    // An absolute path such as /usr/share/pixmaps/tool.png is loaded as a file,
                    // while a bare name such as utilities-terminal is looked up in the icon theme.
                    // With no name, or a name that gives no icon, the picture carried by the
                    // application's window is tried, and an empty icon is the last answer.
                    const QString name = iconName(bundlePath);
                    const QIcon named = name.isEmpty() ? QIcon()
                        : QFileInfo(name).isAbsolute() ? QIcon(name)
                                                       : QIcon::fromTheme(name);
                    if (!named.isNull())
                        return named;
                    const QImage carried = windowIcon(bundlePath);
                    return carried.isNull() ? QIcon() : QIcon(QPixmap::fromImage(carried));
                },
        };
        m_resourceWindow = std::make_unique<MemoryManagementWindowController>(std::move(dependencies));
        connect(m_resourceWindow.get(), &MemoryManagementWindowController::overviewToolRequested, this,
            [this](ResourceManagementTab tab) {
                if (tab == ResourceManagementTab::gpu)
                    openFirstInstalled(systemMonitorDesktopIds(), L10nKey::memoryManagementNoSystemMonitor);
                else
                    openFirstInstalled(diskUsageDesktopIds(), L10nKey::memoryManagementNoDiskUsageAnalyzer);
            });
        // Connected before the window is shown below, so that a visibility change raised by that
        // first show already counts in the scope.
        connect(m_resourceWindow.get(), &MemoryManagementWindowController::resourceVisibilityChanged, this,
            [this](bool visible) { setResourceWindowVisible(visible); });
    }
    // The newest sample may have been taken for another surface, or be missing when none has
    // arrived yet.
    m_resourceWindow->show(m_latestSnapshot, metric);
}

void StatusWiring::openStatsMetric(StatsMetric metric)
{
    switch (metric) {
    case StatsMetric::battery:
        m_services.panel().dismissPanel();
        openFirstInstalled(powerToolDesktopIds(), L10nKey::memoryManagementNoPowerTool);
        break;
    case StatsMetric::network:
    case StatsMetric::codex:
        break;
    // A metric without a case of its own ends up here, so a new StatsMetric value opens the
    // resource window unless it is given one above.
    default:
        showResourceManagement(metric);
        break;
    }
}

const QStringList& StatusWiring::powerToolDesktopIds()
{
    // The order is the preference, as openFirstInstalled stops at the first entry it finds. The
    // list is built on the first call and lives until the process ends, so the returned reference
    // stays valid.
    static const QStringList ids { QStringLiteral("org.gnome.PowerStats.desktop"),
        QStringLiteral("gnome-power-statistics.desktop"),
        QStringLiteral("xfce4-power-manager-settings.desktop"),
        QStringLiteral("mate-power-statistics.desktop"),
        QStringLiteral("kcm_powerdevilprofilesconfig.desktop") };
    return ids;
}

const QStringList& StatusWiring::systemMonitorDesktopIds()
{
    static const QStringList ids { QStringLiteral("gnome-system-monitor.desktop"),
        QStringLiteral("org.gnome.SystemMonitor.desktop"),
        QStringLiteral("org.kde.plasma-systemmonitor.desktop"), QStringLiteral("org.kde.ksysguard.desktop"),
        QStringLiteral("xfce4-taskmanager.desktop"), QStringLiteral("mate-system-monitor.desktop"),
        QStringLiteral("lxtask.desktop") };
    return ids;
}

const QStringList& StatusWiring::diskUsageDesktopIds()
{
    static const QStringList ids { QStringLiteral("org.gnome.baobab.desktop"),
        QStringLiteral("org.kde.filelight.desktop"), QStringLiteral("mate-disk-usage-analyzer.desktop"),
        QStringLiteral("org.gnome.DiskUtility.desktop") };
    return ids;
}

// Looks for each desktop file in the standard application directories and opens the first one
// found; later entries are then not tried. The receipt appears only when none of them exists.
void StatusWiring::openFirstInstalled(const QStringList& desktopIds, L10nKey missingText)
{
    for (const QString& id : desktopIds) {
        const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
        if (!path.isEmpty()) {
            m_desktopPlatform.urlOpener()->open(QUrl::fromLocalFile(path));
            return;
        }
    }
    // A button that does nothing looks broken: say why.
    FloatingFeedbackPresenter::shared().showReceipt(
        ActionReceipt { QStringLiteral("⚠ ") + L10n::tr(missingText) }, FeedbackTiming::receiptSeconds);
}

void StatusWiring::closeResourceWindow()
{
    if (m_resourceWindow && m_resourceWindow->isVisible())
        m_resourceWindow->close();
}

void StatusWiring::setResourceWindowVisible(bool visible)
{
    // Set first, because applySamplingScope reads this flag.
    m_resourceWindowVisible = visible;
    applySamplingScope();
}

void StatusWiring::setTileHost(StatsTileHost& host)
{
    // Hides a tile that still shows on an earlier host. Were it left showing, applyTileVisibility
    // would see nothing to change and would not ask the new host for its surface.
    detachTileHost();
    // Only the address is kept, so the host has to call detachTileHost before it is destroyed.
    m_tileHost = &host;
    applyTileVisibility();
    applySamplingScope();
}

void StatusWiring::detachTileHost()
{
    // This also runs with no host set, as on the first setTileHost call.
    m_tile.hide();
    m_tileHost = nullptr;
}

void StatusWiring::setTileRecordingOverlay(const std::optional<RecordingOverlay>& overlay)
{
    if (m_tile.recordingOverlay == overlay)
        return;
    m_tile.recordingOverlay = overlay;
    m_tile.renderCurrentPresentation();
}

// Only stores the values; callers decide when to draw. applyTileVisibility shows the tile
// afterwards, and handleSettingsChanged renders it.
void StatusWiring::refreshTileSettings()
{
    m_tile.latestMetrics = SystemStatsScopePolicy::tileMetrics(m_services.settings().statsMenuBarMetrics());
    m_tile.latestDensity = m_services.settings().statsTileDensity();
}

void StatusWiring::refreshTileQuotaIfNeeded()
{
    const bool shown = m_tile.isShown() && m_tile.latestMetrics
        && m_tile.latestMetrics->contains(StatsMetric::codex)
        && m_services.settings().featureModuleState().isEnabled(FeatureModuleID::quotaMonitor);
    // Dropping the figure keeps an old percentage from being added to later samples once the tile
    // no longer shows it.
    if (!shown) {
        m_latestCodexWeek.reset();
        return;
    }
    // Keys play no part in the weekly figure: no bindings.
    m_quotaMonitor->refresh({}, false,
        [self = QPointer(this)](const QHash<QString, QuotaLevel>&, const std::optional<QString>&,
            const QList<QuotaSignal>& signalList) {
            if (self)
                self->m_latestCodexWeek = CodexWeeklyQuotaRefresh::apply(signalList);
        });
}

// Acts only when the wanted state differs from the shown one, so it can be called after any change
// without presenting the tile twice. For example, switching the hardware module off while the tile
// shows hides it and has the host withdraw it; a second call then does nothing.
void StatusWiring::applyTileVisibility()
{
    const bool wanted = m_tileHost && hardwareMonitorEnabled() && m_services.settings().statsMenuBarTile();
    if (wanted && !m_tile.isShown()) {
        // The values first, so that showing draws once.
        refreshTileSettings();
        m_tile.latestSnapshot = m_latestSnapshot;
        m_tile.show(m_tileHost->presentStatsTile());
    } else if (!wanted && m_tile.isShown()) {
        m_tile.hide();
        m_latestCodexWeek.reset();
        if (m_tileHost)
            m_tileHost->withdrawStatsTile();
    }
}

// Builds the whole scope anew from the current state instead of adjusting the last one, so callers
// need not say what changed. A running sampler is simply started again with the new scope, and it
// stops when the policy finds nothing to measure.
void StatusWiring::applySamplingScope()
{
    SystemStatsScopePolicy::Surfaces surfaces;
    surfaces.hardwareMonitorEnabled = hardwareMonitorEnabled();
    surfaces.tileShown = m_tile.isShown();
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
    // Stored before the service is told to synchronise, because the service asks for the module
    // state through this flag and would otherwise read the old value.
    m_quotaModuleEnabled->store(
        m_services.settings().featureModuleState().isEnabled(FeatureModuleID::quotaMonitor));
    m_quotaMonitor->syncModuleState();
}

void StatusWiring::handleSettingsChanged(const QString& changedKey)
{
    // A key that SettingsModel does not know is treated as appearance, which has no case here, so
    // it falls to the default and is ignored.
    switch (SettingsModel::defaultsKey(changedKey).value_or(SettingsDefaultsKey::appearance)) {
    case SettingsDefaultsKey::disabledFeatureModules:
        // The resource window belongs to the hardware module and must not stay open without it.
        // The tile follows next, and the scope comes last so that it sees the outcome of both.
        if (!hardwareMonitorEnabled())
            closeResourceWindow();
        syncQuotaModuleState();
        applyTileVisibility();
        applySamplingScope();
        break;
    case SettingsDefaultsKey::statsMenuBarTile:
        applyTileVisibility();
        applySamplingScope();
        break;
    // A changed metric can alter what has to be sampled as well as what is drawn. Density shares
    // the path, although the scope takes no account of it.
    case SettingsDefaultsKey::statsMenuBarMetrics:
    case SettingsDefaultsKey::statsTileDensity:
        refreshTileSettings();
        m_tile.renderCurrentPresentation();
        applySamplingScope();
        break;
    default:
        break;
    }
}

} // namespace quorvel
