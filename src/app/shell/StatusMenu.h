#pragma once

#include "core/actions/ActionCatalogEntry.h"

#include <QIcon>
#include <QList>
#include <QObject>

#include <functional>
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
    struct Handlers {
        std::function<void()> openPanel;
        std::function<void()> togglePauseRecording;
        std::function<void()> stopRecording;
        std::function<void()> openExpiryDashboard;
        std::function<void(const QString& builtInActionID)> runFavorite;
        std::function<bool(bool requested)> toggleKeepAwake;
        std::function<bool(bool requested)> toggleDesktopIcons;
        std::function<void()> showSettings;
        std::function<void()> checkForUpdates;
        std::function<void()> openChangelog;
        std::function<void()> openSupport;
        std::function<void()> quit;
        // Read each time the menu opens.
        std::function<bool()> keepAwakeState;
        std::function<bool()> desktopIconsHiddenState;
        std::function<bool()> recordingPaused;
        // Set while the statistics tile carries the menu: it then begins with the detail line
        // and the resource window's item.
        std::function<void()> openResourceManagement;
    };

    // `notes` are disabled lines shown first (e.g. that global keys need an X11 session).
    StatusMenu(const QList<ActionCatalogEntry>& favorites, const QStringList& notes, Handlers handlers,
        QObject* parent = nullptr);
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

private:
    QIcon menuSymbol(const QIcon& symbol) const;
    QAction* addItem(const QString& title, std::function<void()> handler);
    void refreshBeforeShowing();

    Handlers m_handlers;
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
