#pragma once

#include <functional>
#include <memory>

class QObject;
class QString;

namespace quorvel {

class ExpiryNotificationCenter;

// The desktop's notifications and the clock changes that re-arm them. Main thread.
class NotificationPlatform {
public:
    virtual ~NotificationPlatform() = default;

    // The desktop's notification server with our own pending reminders; an unavailable centre
    // where there is no session bus.
    virtual std::shared_ptr<ExpiryNotificationCenter> notificationCenter() = 0;
    // Checked clicks on our notifications (identifier, action key), delivered to `context`'s thread.
    virtual void connectNotificationActivations(
        QObject* context, std::function<void(const QString&, const QString&)> activated)
        = 0;
    // A resume from suspend or a change of time zone; never where nothing can tell.
    virtual void connectClockChanges(QObject* context, std::function<void()> changed) = 0;
    // Sends the reminders that came due while timers could not see the clock, and re-arms.
    virtual void rearmNotifications() = 0;
};

} // namespace quorvel
