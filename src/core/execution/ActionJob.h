#pragma once

#include "core/execution/ActionOutcome.h"

#include <QObject>

#include <optional>

namespace quorvel {

// One long action run as a main-thread object: it waits on the user and on timers by signals,
// hands its heavy work to worker threads and takes their results back on the main thread. It
// reports progress and ends exactly once with finished(), always from the event loop, never
// from inside start() or cancel(). A cancelled job ends as a cancelled capture, which shows
// nothing; whatever its workers still deliver afterwards is dropped.
class ActionJob : public QObject {
    Q_OBJECT

public:
    ~ActionJob() override;

    void start();
    void cancel();
    bool isFinished() const { return m_finishing; }

signals:
    void progress(const QString& message);
    void finished(const ActionOutcome& outcome);

protected:
    explicit ActionJob(QObject* parent = nullptr);

    virtual void run() = 0;
    // Stops what still runs: a timer, a window, the wait for a worker. finish() follows by itself.
    virtual void stop() { }
    // Only the first call counts.
    void finish(ActionOutcome outcome);

private:
    bool m_started = false;
    bool m_finishing = false;
};

} // namespace quorvel
