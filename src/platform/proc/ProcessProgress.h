#pragma once

#include <QByteArray>

namespace quorvel {

// Whether another process's main thread is getting anywhere, read from /proc: a copy still busy
// starting on a loaded machine (working, waiting for a processor or for the disk, woken again and
// again) from one that is stopped or asleep for good. What cannot be read gets nowhere.
class ProcessProgress {
public:
    explicit ProcessProgress(qint64 processId);

    // Whether the main thread ran or was woken since the last look (construction, at first), or is
    // running or waiting for the disk now.
    bool advanced();

private:
    QByteArray schedulerTimes() const;

    qint64 m_processId;
    QByteArray m_lastTimes;
};

} // namespace quorvel
