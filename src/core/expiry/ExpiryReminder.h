#pragma once

#include <QDateTime>
#include <QString>

namespace quorvel {

// One reminder that should be pending (or, for a catch-up, shown at once).
struct ExpiryReminder {
    QString id; // "expiry-<item id>-<offset>" or "expiry-catchup-<item id>"
    QDateTime fireDate;
    QString itemName;
    qint64 daysBefore = 0; // the offset; for a catch-up the days remaining when asked

    friend bool operator==(const ExpiryReminder&, const ExpiryReminder&) = default;
};

} // namespace quorvel
