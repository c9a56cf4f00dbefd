/*
 * Keeps the tray icon, its menu, the statistics tile and the date item in step with the settings,
 * the recording and any failure. Setters store one piece of state each and then call
 * applyPresentation, which works out a single look from all of them and passes it to the icon,
 * tile and menu. Changes to the menu's contents go through rebuildMenu, which replaces the whole
 * menu and connects it again. show() creates the status icon, and before it both functions return
 * at once. The environment arrives separately through setEnvironment, and menu actions that need
 * it do nothing until then.
 */
#include "app/shell/TrayController.h"

#include "app/actions/ActionWiring.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/DesktopPlatform.h"
#include "app/environment/ProductWebPages.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/recording/RecordingWiring.h"
#include "app/shell/DateTrayIcon.h"
#include "app/shell/StatsTrayTile.h"
#include "app/shell/StatusMenu.h"
#include "app/shell/StatusTrayIcon.h"
#include "app/status/StatusWiring.h"
#include "core/bindings/SeedBindings.h"
#include "core/execution/FeedbackTiming.h"
#include "core/execution/URLOpening.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/recording/ScreenRecordingService.h"
#include "core/settings/SettingsModel.h"
#include "core/shell/WideTrayItem.h"
#include "core/windows/PanelWindow.h"

#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace quorvel {
namespace {

// Finalizing does not count: the recording has already ended, so there is nothing left to pause or
// stop.
bool recordingItemsShown(ScreenRecordingState state)
{
    return state == ScreenRecordingState::recording || state == ScreenRecordingState::paused;
}

// The switch has no default, so a compiler can warn when a new state is not handled. Idle leaves
// the switch and shares the final return.
StatusItemPresentation::RecordingPhase presentedPhase(ScreenRecordingState state)
{
    switch (state) {
    case ScreenRecordingState::recording:
        return StatusItemPresentation::RecordingPhase::recording;
    case ScreenRecordingState::paused:
        return StatusItemPresentation::RecordingPhase::paused;
    case ScreenRecordingState::finalizing:
        return StatusItemPresentation::RecordingPhase::finalizing;
    case ScreenRecordingState::idle:
        break;
    }
    return StatusItemPresentation::RecordingPhase::idle;
}

// Either variable is enough, so a session that sets only one of them still counts as Wayland.
bool isWaylandSession(const QProcessEnvironment& environment)
{
    return !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
        || environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QStringLiteral("wayland");
}

} // namespace

TrayController::TrayController(
    SettingsModel& settings, const QProcessEnvironment& environment, DesktopPlatform& desktop)
    : m_settings(settings)
    , m_environment(environment)
    , m_desktop(desktop)
    , m_clock(desktop.clockWatcher())
{
    connect(&settings, &SettingsModel::didChange, this, &TrayController::handleSettingsChanged);
}

TrayController::~TrayController()
{
    // The status wiring was given a reference to this object, so it has to let go here, before the
    // members are destroyed.
    if (m_app)
        m_app->status().detachTileHost();
}

void TrayController::show()
{
    m_statusTray = std::make_unique<StatusTrayIcon>();
    connect(m_statusTray.get(), &StatusTrayIcon::leftClicked, this, &TrayController::panelToggleRequested);
    // The menu and the look are set before the icon is shown, so it never appears without them.
    // Both calls need m_statusTray, which is why it is created first.
    rebuildMenu();
    applyPresentation();
    m_statusTray->show();
    // A missing tray is only logged. The icon has been shown anyway and setup carries on.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        SystemLog::write(
            "Quorvel: ", QStringLiteral("no system tray is running; the tray icon appears when one starts."));
    // The date item re-arms its own midnight refresh.
    applyDateVisibility();
}

void TrayController::setEnvironment(AppEnvironment* environment)
{
    // The pointer is stored first because rebuildMenu and the lambdas read it. The tile host is
    // registered last, when the menu already exists. Call show() before this with a real
    // environment, as presenting the tile uses m_statusTray.
    m_app = environment;
    rebuildMenu();
    if (m_app)
        m_app->status().setTileHost(*this);
}

StatsTilePresenter::Surface TrayController::presentStatsTile()
{
    // The tile is created and connected once and then kept until it is withdrawn. Presenting it
    // again hides the status icon, rebuilds the menu and returns the tile's current surface.
    if (!m_statsTile) {
        // Shown only once the environment is set, whose status wiring presents it.
        m_statsTile = std::make_unique<StatsTrayTile>(m_statusTray->backdrop(), m_desktop.makeWideTrayItem());
        // The menu is looked up on each call instead of being captured, because rebuildMenu
        // replaces it while the tile lives on.
        connect(m_statsTile.get(), &StatsTrayTile::detailLineChanged, this, [this](const QString& line) {
            if (m_statusMenu)
                m_statusMenu->setStatsDetailLine(line);
        });
        connect(m_statsTile.get(), &StatsTrayTile::appearanceChanged, this, [this] {
            if (m_app)
                m_app->status().renderTileIfPaletteChanged();
        });
        connect(m_statsTile.get(), &StatsTrayTile::surfaceChanged, this, [this] {
            if (m_app)
                m_app->status().renderTile();
        });
    }
    m_statusTray->setVisible(false);
    rebuildMenu();
    applyPresentation();
    return m_statsTile->surface();
}

void TrayController::withdrawStatsTile()
{
    // The tile goes first, because rebuildMenu takes a null m_statsTile as the sign to leave out
    // the resource items and the failure line.
    m_statsTile.reset();
    m_statusTray->setVisible(true);
    rebuildMenu();
}

void TrayController::runFavorite(const QString& builtInActionID)
{
    // An id without a seed binding is dropped silently, and nothing is emitted.
    if (const std::optional<ActionBinding> binding = SeedBindings::favoriteBinding(builtInActionID); binding)
        emit bindingRunRequested(*binding);
}

void TrayController::runAppWindowAction(const QString& builtInActionID)
{
    if (m_app)
        (void)m_app->services().router().runOrReportUnavailable(builtInActionID);
}

void TrayController::openWebPage(QLatin1StringView address)
{
    if (m_app)
        ProductWebPages::open(m_desktop, address);
}

bool TrayController::keepAwakeIsOn() const
{
    // Without an environment the switch reads as off, and so does the one for desktop files. The
    // menu asks for these values when it opens and after each click.
    return m_app && m_app->actions().keepAwakeIsActive();
}

bool TrayController::desktopFilesHidden() const
{
    return m_app && m_app->actions().desktopIconsAreHidden();
}

bool TrayController::recordingPaused() const
{
    return m_recordingState == ScreenRecordingState::paused;
}

// These connections belong to this one menu and end when it is destroyed, so rebuildMenu has to
// call this for each new menu.
void TrayController::connectMenu(const StatusMenu& menu)
{
    connect(&menu, &StatusMenu::panelRequested, this, &TrayController::panelToggleRequested);
    connect(&menu, &StatusMenu::recordingPauseToggleRequested, this, [this] {
        if (m_app)
            m_app->recording().router().togglePause();
    });
    connect(&menu, &StatusMenu::recordingStopRequested, this, [this] {
        if (m_app)
            m_app->recording().router().stopActiveRecording();
    });
    connect(&menu, &StatusMenu::expiryDashboardRequested, this,
        [this] { runAppWindowAction(QStringLiteral("openExpiryDashboard")); });
    connect(&menu, &StatusMenu::favoriteRequested, this, &TrayController::runFavorite);
    // The requested value is ignored and the current state is toggled. The menu then reads
    // keepAwakeIsOn to set its mark, which works because the toggle runs directly inside the
    // signal.
    connect(&menu, &StatusMenu::keepAwakeToggleRequested, this, [this] {
        if (m_app)
            (void)m_app->actions().toggleKeepAwake();
    });
    connect(&menu, &StatusMenu::desktopFilesToggleRequested, this, [this] {
        if (m_app)
            (void)m_app->actions().toggleDesktopIcons();
    });
    connect(&menu, &StatusMenu::settingsRequested, this,
        [this] { runAppWindowAction(QStringLiteral("openSettings")); });
    connect(&menu, &StatusMenu::updateCheckRequested, this, &TrayController::updateCheckRequested);
    connect(
        &menu, &StatusMenu::changelogRequested, this, [this] { openWebPage(ProductWebPages::changelog); });
    connect(&menu, &StatusMenu::supportRequested, this, [this] { openWebPage(ProductWebPages::support); });
    connect(&menu, &StatusMenu::quitRequested, this, &TrayController::quitRequested);
    connect(&menu, &StatusMenu::resourceManagementRequested, this, [this] {
        if (m_app)
            m_app->status().showResourceManagement();
    });
}

void TrayController::rebuildMenu()
{
    // Changes made before show() need no menu yet, since show() builds one from the settings as
    // they are then.
    if (!m_statusTray)
        return;
    QStringList notes;
    if (isWaylandSession(m_environment))
        notes.append(L10n::tr(L10nKey::menuWaylandGlobalKeysNote));
    const QList<ActionCatalogEntry> favorites
        = m_settings.menuBarFavoriteSlots().visibleEntries(m_settings.featureModuleState());
    // The menu keeps this pointer and reads the switch states through it, so this object has to
    // outlive the menu.
    const StatusMenu::Switches* switches = this;
    // The new menu is complete before the old one is let go. The old one stays in m_statusMenu
    // while the tray and the tile are pointed at the new one.
    auto menu = std::make_unique<StatusMenu>(favorites, notes, switches, m_statsTile != nullptr);
    connectMenu(*menu);
    m_statusTray->setMenu(menu->menu());
    if (m_statsTile) {
        m_statsTile->setMenu(menu->menu());
        // A new menu starts with a placeholder in the detail line, so the tile's present text is
        // copied in rather than left until the next change.
        if (m_app)
            menu->setStatsDetailLine(m_app->status().tile().detailLine());
        menu->setFailureLine(m_statsTile->failure());
    }
    // The inner menu is the context object, so this connection ends together with the menu it
    // watches.
    connect(menu->menu(), &QMenu::aboutToHide, menu->menu(), [this] {
        // The exchange comes first, so the flag is cleared even when there is no environment.
        // Opened from the panel, the menu finds true on hiding and goes on; opened from the tray
        // the next time, it finds false and leaves the panel alone.
        if (!std::exchange(m_menuOpenedFromPanel, false) || !m_app)
            return;
        // After the chosen item has run: the item may still want the panel.
        QTimer::singleShot(0, this, [this] {
            if (m_app && m_app->services().panel().isVisible())
                m_app->services().panel().dismissPanel();
        });
    });
    // This destroys the previous menu, which is why the tray and the tile were given the new one
    // beforehand.
    m_statusMenu = std::move(menu);
    // The constructor hides the pause and stop items, so a rebuild in the middle of a recording
    // has to show them again.
    m_statusMenu->setRecordingItemsVisible(recordingItemsShown(m_recordingState));
    applyPresentation(); // the tooltip follows the language too
}

void TrayController::popUpMenuFromPanel(QWidget* anchor)
{
    if (!m_statusMenu || !anchor)
        return;
    m_menuOpenedFromPanel = true;
    // The menu opens 6 pixels below the anchor's lower left corner. With an anchor 24 high, that
    // is y = 30 in the anchor's own coordinates, mapped to the screen.
    m_statusMenu->menu()->popup(anchor->mapToGlobal(QPoint(0, anchor->height() + 6)));
}

void TrayController::setWorking(bool working)
{
    m_working = working;
    applyPresentation();
}

void TrayController::setFailure(std::optional<QString> failure, bool needsAttention)
{
    // An empty optional clears the failure, and a message about refused shortcuts may then take
    // its place.
    m_failureMessage = std::move(failure);
    m_needsAttention = needsAttention;
    applyPresentation();
}

void TrayController::setExpiryBadgeCount(int count)
{
    m_expiryBadgeCount = count;
    applyPresentation();
}

// The names are kept even while another failure is showing, and they appear once that failure is
// cleared. An empty list ends the message.
void TrayController::setRefusedChords(const QStringList& chordNames)
{
    m_refusedChords = chordNames;
    applyPresentation();
}

void TrayController::setRecordingState(ScreenRecordingState state)
{
    // The state is stored first because applyPresentation and recordingPaused both read it from
    // the member.
    m_recordingState = state;
    if (m_statusMenu)
        m_statusMenu->setRecordingItemsVisible(recordingItemsShown(state));
    if (state == ScreenRecordingState::recording) {
        // The timer is made on the first recording and reused afterwards, with this object as its
        // owner. Each second it applies the look again, so that the elapsed time moves on.
        if (!m_recordingClock) {
            m_recordingClock = new QTimer(this);
            m_recordingClock->setInterval(1000);
            connect(m_recordingClock, &QTimer::timeout, this, &TrayController::applyPresentation);
        }
        m_recordingClock->start();
    } else if (m_recordingClock) {
        // Paused, finalizing and idle all stop the ticking. The call below still applies the new
        // state once.
        m_recordingClock->stop();
    }
    applyPresentation();
}

void TrayController::applyPresentation()
{
    if (!m_statusTray)
        return;
    StatusItemPresentation::Input input;
    input.recording = presentedPhase(m_recordingState);
    // The time stays unset when idle or without an environment, and the tile then gets no overlay.
    if (m_app && m_recordingState != ScreenRecordingState::idle)
        input.recordingElapsedSeconds = m_app->recording().service().elapsedRecordingTime();
    input.working = m_working;
    input.expiryBadgeCount = m_expiryBadgeCount;
    input.failureMessage = m_failureMessage;
    input.needsAttention = m_needsAttention;
    // Refused shortcuts come second to a reported failure. With two refused chords named A and B
    // and no other failure, the message lists "A, B" and asks for attention.
    if (!m_failureMessage && !m_refusedChords.isEmpty()) {
        input.failureMessage = L10n::tr(
            L10nKey::statusShortcutsHeldElsewhereFormat, m_refusedChords.join(QStringLiteral(", ")));
        input.needsAttention = true;
    }
    const StatusItemPresentation look = StatusItemPresentation::decide(input);
    // Calling this every second costs little while nothing changes, because the icon is redrawn
    // only when the look differs from the last one.
    m_statusTray->apply(look);
    // The tile hides the status icon: it carries the failure in its stead.
    const std::optional<QString> failure
        = look.attentionTint ? std::optional<QString>(look.tooltip) : std::nullopt;
    // The tile and the menu get the same text. While the status icon is visible the menu's line
    // stays hidden, as the icon shows the tint and tooltip itself.
    if (m_statsTile)
        m_statsTile->setFailure(failure);
    if (m_statusMenu)
        m_statusMenu->setFailureLine(m_statsTile ? failure : std::nullopt);
    // The tile shows a running or paused recording's time, as the pause and stop items show.
    std::optional<RecordingOverlay> overlay;
    // Finalizing may still have an elapsed time, but it gets no overlay. An empty overlay is
    // passed on as well, which removes the previous one.
    if (recordingItemsShown(m_recordingState) && input.recordingElapsedSeconds)
        overlay
            = RecordingOverlay { StatusItemPresentation::recordingTimeText(*input.recordingElapsedSeconds),
                  m_recordingState == ScreenRecordingState::paused };
    if (m_app)
        m_app->status().setTileRecordingOverlay(overlay);
}

void TrayController::applyDateVisibility()
{
    if (!m_statusTray)
        return; // not shown yet: show() applies it
    // The item is created only when it is missing, so a repeated call leaves a working one in
    // place. Switching the setting off destroys it, and resetting an empty pointer does no harm.
    if (m_settings.showMenuBarDate() && !m_dateItem) {
        m_dateItem = std::make_unique<DateTrayIcon>(m_clock, m_statusTray->backdrop());
        connect(m_dateItem.get(), &DateTrayIcon::clicked, this,
            [this] { runAppWindowAction(QStringLiteral("openCalendar")); });
    } else if (!m_settings.showMenuBarDate()) {
        m_dateItem.reset();
    }
}

void TrayController::handleSettingsChanged(const QString& changedKey)
{
    // A key that is not recognised is treated as appearance, which falls to the default branch and
    // changes nothing here.
    switch (SettingsModel::defaultsKey(changedKey).value_or(SettingsDefaultsKey::appearance)) {
    case SettingsDefaultsKey::showMenuBarDate:
        applyDateVisibility();
        break;
    // Both keys decide which favourites are visible, the second because visibleEntries takes the
    // module state into account.
    case SettingsDefaultsKey::menuBarFavoriteActionIDs:
    case SettingsDefaultsKey::disabledFeatureModules:
        rebuildMenu();
        break;
    default:
        break;
    }
}

} // namespace quorvel
