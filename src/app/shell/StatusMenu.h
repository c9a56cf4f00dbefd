#pragma once

#include "core/actions/ActionCatalogEntry.h"
#include "core/l10n/L10nKey.h"

#include <QIcon>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class QAction;
class QMenu;

namespace quorvel {

// The tray's status menu, rebuilt whole on every language, module or favourite change so every
// title comes from the current language. Keep Awake and Hide Desktop Files are checkable
// actions: a StatusNotifierItem host draws the menu itself and shows no embedded widgets.
class StatusMenu : public QObject {
    Q_OBJECT

public:
    // The switches' states, read each time the menu opens and after each flip.
    class Switches {
    public:
        virtual ~Switches() = default;
        virtual bool keepAwakeIsOn() const = 0;
        virtual bool desktopFilesHidden() const = 0;
        virtual bool recordingPaused() const = 0;
    };

    // `notes` are disabled lines shown first (e.g. that global keys need an X11 session).
    // `switches` outlive the menu; nothing reads every switch as off. `resourceItems` is set
    // while the statistics tile carries the menu: it then begins with the detail line and the
    // resource window's item.
    StatusMenu(const QList<ActionCatalogEntry>& favorites, const QStringList& notes, const Switches* switches,
        bool resourceItems, QObject* parent = nullptr);
    ~StatusMenu() override;

    QMenu* menu() const { return m_menu.get(); }
    // Pause and stop show only while a recording runs or is paused.
    void setRecordingItemsVisible(bool visible);
    QAction* quitAction() const { return m_quit; }
    // The statistics detail line at the top, while the tile carries the menu.
    void setStatsDetailLine(const QString& line);
    QAction* statsDetailAction() const { return m_statsDetail; }
    // While the tile stands in for the status icon, its failure text heads the menu.
    void setFailureLine(const std::optional<QString>& failure);
    QAction* failureAction() const { return m_failure; }

signals:
    void panelRequested();
    void recordingPauseToggleRequested();
    void recordingStopRequested();
    void expiryDashboardRequested();
    void favoriteRequested(const QString& builtInActionID);
    // The receiver flips the switch; the check then shows what really took effect.
    void keepAwakeToggleRequested(bool requested);
    void desktopFilesToggleRequested(bool requested);
    void settingsRequested();
    void updateCheckRequested();
    void changelogRequested();
    void supportRequested();
    void quitRequested();
    void resourceManagementRequested();

private:
    QIcon menuSymbol(const QIcon& symbol) const;
    QAction* addItem(const QString& title);
    QAction* addItem(const QString& title, void (StatusMenu::*signal)());
    QAction* addSwitch(L10nKey title, const QString& symbol, void (StatusMenu::*signal)(bool),
        bool (Switches::*state)() const);
    void refreshBeforeShowing();

    const Switches* m_switches;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_statsDetail = nullptr;
    QAction* m_failure = nullptr;
    QAction* m_pauseRecording = nullptr;
    QAction* m_stopRecording = nullptr;
    QAction* m_keepAwake = nullptr;
    QAction* m_hideDesktopFiles = nullptr;
    QAction* m_quit = nullptr;
};

} // namespace quorvel
