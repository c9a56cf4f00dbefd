/*
 * Keeps a pidfd and a read notifier for each process under watch. watch() brings m_watches in line
 * with the requested set, and a notifier's signal removes its entry before calling onExit. Both
 * paths, like clear(), release through stopWatching(); signals arrive only while the thread runs a
 * Qt event loop.
 */
#include "core/appmemory/ProcessExitWatcher.h"

#include <QSocketNotifier>

#include <sys/syscall.h>
#include <unistd.h>

namespace quorvel {

namespace {

int openProcessDescriptor(qint32 processIdentifier)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, processIdentifier, 0));
#else
    return -1;
#endif
}

} // namespace

ProcessExitWatcher::ProcessExitWatcher(QObject* parent)
    : QObject(parent)
{
}

ProcessExitWatcher::~ProcessExitWatcher()
{
    clear();
}

void ProcessExitWatcher::watch(const QSet<qint32>& processIdentifiers)
{
    // keys() returns a copy, so stopWatching() may remove entries during the loop.
    for (const qint32 watched : m_watches.keys()) {
        if (!processIdentifiers.contains(watched))
            stopWatching(watched);
    }
    for (const qint32 processIdentifier : processIdentifiers) {
        if (processIdentifier <= 1 || m_watches.contains(processIdentifier))
            continue;
        const int descriptor = openProcessDescriptor(processIdentifier);
        if (descriptor < 0)
            continue; // already gone, or no pidfds here
        auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
        // A pidfd turns readable once its process has ended.
        connect(notifier, &QSocketNotifier::activated, this, [this, processIdentifier] {
            // The entry goes first, so onExit may itself call watch() or clear().
            stopWatching(processIdentifier);
            if (onExit)
                onExit();
        });
        m_watches.insert(processIdentifier, { descriptor, notifier });
    }
}

void ProcessExitWatcher::clear()
{
    for (const qint32 watched : m_watches.keys())
        stopWatching(watched);
}

void ProcessExitWatcher::stopWatching(qint32 processIdentifier)
{
    // An id that is not watched yields a default Watch with a null notifier, and the call does
    // nothing.
    const Watch watch = m_watches.take(processIdentifier);
    if (!watch.notifier)
        return;
    // Disabled before the descriptor closes: the notifier lives on until its deferred deletion,
    // and the descriptor number may be reused by then.
    watch.notifier->setEnabled(false);
    // It may be the notifier whose signal is being delivered.
    watch.notifier->deleteLater();
    ::close(watch.descriptor);
}

} // namespace quorvel
