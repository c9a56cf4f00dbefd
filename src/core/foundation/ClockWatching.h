#pragma once

#include <QObject>

namespace quorvel {

// Wall-clock time can jump while the process sleeps or runs: the machine resumes from suspend,
// the clock is set, the time zone changes. Monotonic timers do not see any of it, so whatever is
// due at a wall-clock moment (a midnight refresh, a reminder) re-arms on clockChanged(). Main
// thread.
class ClockWatching : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~ClockWatching() override = default;

signals:
    void clockChanged();
};

} // namespace quorvel
