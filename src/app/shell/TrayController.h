#pragma once

#include "app/shell/StatusMenu.h"
#include "app/status/StatsTileHost.h"
#include "core/actions/ActionBinding.h"
#include "core/recording/ScreenRecordingState.h"
#include "core/shell/StatusItemPresentation.h"
#include "core/status/StatsTilePresenter.h"

#include <QObject>
#include <QProcessEnvironment>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QWidget;

namespace quorvel {

class AppEnvironment;
class ClockWatching;
class DateTrayIcon;
class DesktopPlatform;
class SettingsModel;
class StatsTrayTile;
class StatusTrayIcon;

// The tray: the status icon and how competing states share it (working, failure tint, expiry
// badge), its menu with the favourites and the switches, and the optional date icon. The menu
// follows the language, the favourites and the modules. While the statistics tile shows, it
// stands in for the status icon and carries the menu. Main thread.
class TrayController : public QObject, private StatusMenu::Switches, private StatsTileHost {
    Q_OBJECT

public:
    TrayController(SettingsModel& settings, const QProcessEnvironment& environment, DesktopPlatform& desktop);
    ~TrayController() override;

    // The icon and the date icon show; the menu items that need the subsystems wait for them.
    void show();
    void setEnvironment(AppEnvironment* environment);
    void rebuildMenu();
    // The panel's menu button: the menu pops up under `anchor`, and its closing hides the panel.
    void popUpMenuFromPanel(QWidget* anchor);

    void setWorking(bool working);
    // A failure text with the attention tint, or nothing to clear an earlier failure.
    void setFailure(std::optional<QString> failure, bool needsAttention);
    void setExpiryBadgeCount(int count);
    // Chords that could not be registered (another program holds them, or no X11), by their keys: a sign that
    // stays (tooltip and tint) while any is refused; a run's own failure shows over it until the next run.
    void setRefusedChords(const QStringList& chordNames);
    // The recording mark, its running time (refreshed every second while it runs) and the
    // menu's pause and stop items.
    void setRecordingState(ScreenRecordingState state);

    StatusTrayIcon* statusTrayIcon() const { return m_statusTray.get(); }
    StatusMenu* statusMenu() const { return m_statusMenu.get(); }
    StatsTrayTile* statsTile() const { return m_statsTile.get(); }

signals:
    void panelToggleRequested();
    // A favourite runs its binding as its key would, from outside the panel.
    void bindingRunRequested(const ActionBinding& binding);
    void updateCheckRequested();
    void quitRequested();

private:
    // StatusMenu::Switches
    bool keepAwakeIsOn() const override;
    bool desktopFilesHidden() const override;
    bool recordingPaused() const override;

    void connectMenu(const StatusMenu& menu);
    void applyPresentation();
    void applyDateVisibility();
    void runFavorite(const QString& builtInActionID);
    void runAppWindowAction(const QString& builtInActionID);
    // A failure to open it shows as a receipt: the menu that asked is gone.
    void openWebPage(QLatin1StringView address);
    void handleSettingsChanged(const QString& changedKey);
    // StatsTileHost
    StatsTilePresenter::Surface presentStatsTile() override;
    void withdrawStatsTile() override;

    SettingsModel& m_settings;
    const QProcessEnvironment m_environment;
    DesktopPlatform& m_desktop;
    ClockWatching& m_clock;
    AppEnvironment* m_app = nullptr;
    ScreenRecordingState m_recordingState = ScreenRecordingState::idle;
    QTimer* m_recordingClock = nullptr;
    std::unique_ptr<StatusTrayIcon> m_statusTray;
    std::unique_ptr<StatusMenu> m_statusMenu;
    std::unique_ptr<DateTrayIcon> m_dateItem;
    std::unique_ptr<StatsTrayTile> m_statsTile;
    bool m_working = false;
    std::optional<QString> m_failureMessage;
    bool m_needsAttention = false;
    bool m_menuOpenedFromPanel = false; // its closing hides the panel
    int m_expiryBadgeCount = 0;
    QStringList m_refusedChords;
};

} // namespace quorvel
