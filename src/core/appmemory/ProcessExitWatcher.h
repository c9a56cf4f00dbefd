#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>

class QSocketNotifier;

namespace quorvel {

// Tells when one of the watched processes ends, through a pidfd per process (Linux 5.3 and
// later): the descriptor names the process itself, so a process id reused after its end is never
// taken for the one watched. Where pidfds are unavailable it watches nothing. Owner's thread.
class ProcessExitWatcher : public QObject {
    Q_OBJECT
public:
    explicit ProcessExitWatcher(QObject* parent = nullptr);
    ~ProcessExitWatcher() override;

    // Watches exactly these processes from now on; those already watched stay watched.
    void watch(const QSet<qint32>& processIdentifiers);
    void clear();
    int watchedCount() const { return int(m_watches.size()); }

    // Called after a watched process has ended, once per process.
    std::function<void()> onExit;

private:
    struct Watch {
        int descriptor = -1;
        QSocketNotifier* notifier = nullptr;
    };
    void stopWatching(qint32 processIdentifier);

    QHash<qint32, Watch> m_watches;
};

} // namespace quorvel
