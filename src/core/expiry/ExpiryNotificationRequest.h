#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace quorvel {

// One desktop notification, pending or to be shown at once. The trigger is a wall-clock day,
// hour and minute in whatever zone the machine is in when it comes due, never an instant: a
// reminder at 09:00 stays at 09:00 after the user travels.
struct ExpiryNotificationRequest {
    struct Trigger {
        QDate day;
        int hour = 0;
        int minute = 0;
        friend bool operator==(const Trigger&, const Trigger&) = default;
    };

    QString identifier;
    QString title;
    QString body;
    // Nothing: shown at once.
    std::optional<Trigger> trigger;

    friend bool operator==(const ExpiryNotificationRequest&, const ExpiryNotificationRequest&) = default;
};

} // namespace quorvel
