#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

namespace quorvel {

class NotificationPlatform;
class ClipboardPlatform;
class AppServices;
class ExpiryDashboardWindow;
class ExpiryNotificationClickRouter;
class ExpiryNotificationScheduler;
class ExpiryStore;

// The expiry tracker: its store beside the bindings; the half-hourly cycle that counts what
// expired or is due soon for the tray and the panel and reconciles the desktop reminders; the
// routing of reminder clicks; and the dashboard behind `openExpiryDashboard`. No reminders in
// a no-network smoke run.
class ExpiryWiring : public QObject {
    Q_OBJECT

public:
    ExpiryWiring(AppServices& services, NotificationPlatform& notificationPlatform,
        ClipboardPlatform& clipboardPlatform);
    ~ExpiryWiring() override;

    // Made on first use.
    ExpiryStore& store();
    // Counts and reconciles now and every half hour; calling again replaces the cycle.
    void startBadgeMonitoring();
    // Without an item: the dashboard's built-in, which toggles. With one: the dashboard in
    // front, that item's card highlighted.
    void showExpiryDashboard(const std::optional<QString>& highlightedItemID = std::nullopt);
    // Nothing until first shown.
    ExpiryDashboardWindow* dashboard() const { return m_dashboard.get(); }

signals:
    void badgeCountChanged(int count);

private:
    // One read of the list serves the badge and the pending reminders.
    void followStore();
    void showDashboardWindow();

    AppServices& m_services;
    NotificationPlatform& m_notificationPlatform;
    ClipboardPlatform& m_clipboardPlatform;
    std::unique_ptr<ExpiryStore> m_store;
    QTimer m_badgeTimer;
    std::shared_ptr<ExpiryNotificationScheduler> m_notifications;
    ExpiryNotificationClickRouter* m_clickRouter;
    std::unique_ptr<ExpiryDashboardWindow> m_dashboard;
};

} // namespace quorvel
