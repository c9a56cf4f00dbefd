#pragma once

#include "core/expiry/ExpiryCalendar.h"
#include "core/expiry/ExpiryNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class QDBusMessage;

namespace quorvel {

// The desktop's notification server (org.freedesktop.Notifications) as a centre with pending
// requests. The server has no scheduling, so the table lives here, in memory: a timer armed for
// the next due request (a minute at most, so a suspend or a clock jump is caught up soon after)
// sends each request once with Notify when its wall-clock minute has come, and it leaves the
// table. Nothing pending, no timer. Permission = the server answers.
//
// Clicks count only when the signal comes from the unique name that owns the service and names
// a notification this centre's Notify got back from that owner; a new owner forgets every id.
// Any thread may call the operations; the work and the completions happen on the centre's thread.
class FreedesktopNotificationCenter final : public QObject, public ExpiryNotificationCenter {
    Q_OBJECT

public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
    static constexpr std::chrono::seconds longestCheckInterval { 60 };

    struct Clock {
        std::function<QDateTime()> now;
        std::function<ExpiryCalendar()> calendar;
    };
    // The system's time and zone.
    static Clock systemClock();

    explicit FreedesktopNotificationCenter(const QDBusConnection& bus, QObject* parent = nullptr);
    FreedesktopNotificationCenter(const QDBusConnection& bus, Clock clock, QObject* parent = nullptr);

    void getAuthorizationStatus(StatusCompletion completion) override;
    void requestAuthorization(GrantCompletion completion) override;
    void getPendingNotificationRequests(PendingCompletion completion) override;
    void add(const ExpiryNotificationRequest& request, AddCompletion completion) override;
    void removePendingNotificationRequests(const QStringList& identifiers) override;

    // After a resume or a change of the clock or the time zone: sends what came due meanwhile
    // and arms the timer for the next request.
    void rearm();

    // How long until the next check; nothing while no timer runs.
    std::optional<std::chrono::milliseconds> nextCheckIn() const;

signals:
    // A checked click or action on one of our notifications: our identifier, the action key.
    void activated(const QString& identifier, const QString& actionKey);

private slots:
    void handleActionInvoked(const QDBusMessage& message);
    void handleNotificationClosed(const QDBusMessage& message);

private:
    template <typename Work> void onOwnThread(Work work);
    std::optional<QDateTime> dueAt(
        const ExpiryNotificationRequest::Trigger& trigger, const ExpiryCalendar& calendar) const;
    void sendDue();
    void arm();
    void send(const ExpiryNotificationRequest& request);
    void notify(const ExpiryNotificationRequest& request, bool escapeBody);
    void checkServer(std::function<void(bool answered)> completion);
    bool isOwner(const QString& sender);

    QDBusConnection m_bus;
    const Clock m_clock;
    QTimer m_timer;
    QDBusServiceWatcher m_ownerWatcher;
    QString m_owner;
    QMap<QString, ExpiryNotificationRequest> m_pending;
    // Notification id from the current owner -> our identifier.
    QHash<uint, QString> m_shown;
};

} // namespace quorvel
