/*
 * Follows quit requests by bundle path. Recording stores the outcome together with the process ids
 * asked; reconciling against the currently active ids then moves each entry along or removes it.
 * State and ids live in two maps under the same key, so whatever removes a state has to remove its
 * ids too.
 */
#include "core/appmemory/ApplicationQuitState.h"

#include <algorithm>

namespace quorvel {

void ApplicationQuitStateTracker::record(
    const QString& bundlePath, const ApplicationQuitRequestOutcome& outcome, const QDateTime& now)
{
    m_states.insert(bundlePath,
        outcome.accepted ? ApplicationQuitState::requesting(now) : ApplicationQuitState::requestFailed());
    // Ids left from an earlier request have to go, or this one would be judged by processes it did
    // not ask.
    if (outcome.processIdentifiers.isEmpty())
        m_requestedProcessIdentifiers.remove(bundlePath);
    else
        m_requestedProcessIdentifiers.insert(
            bundlePath, QSet<qint32>(outcome.processIdentifiers.begin(), outcome.processIdentifiers.end()));
}

QStringList ApplicationQuitStateTracker::reconcile(
    const QHash<QString, QSet<qint32>>& activeByBundlePath, const QDateTime& now, double timeoutSeconds)
{
    QStringList finished;
    // The loop changes m_states, which would invalidate iterators into it. The copy keeps both the
    // iteration and the path reference valid, even after forget has removed the entry.
    const QHash<QString, ApplicationQuitState> snapshot = m_states;
    for (auto it = snapshot.begin(); it != snapshot.end(); ++it) {
        const QString& path = it.key();
        const QSet<qint32> active = activeByBundlePath.value(path);
        const QSet<qint32> requested = m_requestedProcessIdentifiers.value(path);
        // With recorded processes only those count: an instance started later does not keep the
        // request open.
        const bool alive = requested.isEmpty() ? !active.isEmpty() : requested.intersects(active);
        auto forget = [&] {
            m_states.remove(path);
            m_requestedProcessIdentifiers.remove(path);
        };
        switch (it.value().kind) {
        case ApplicationQuitState::Kind::idle:
            forget();
            break;
        case ApplicationQuitState::Kind::requesting:
            // Tested before the timeout, so a late exit still counts as finished. With a timeout
            // of 10 s, a live process gives stillRunning at 10.0 s and no change at 9.9 s.
            if (!alive) {
                finished.append(path);
                forget();
            } else if (double(it.value().since.msecsTo(now)) / 1000.0 >= timeoutSeconds) {
                m_states.insert(path, ApplicationQuitState::stillRunning());
            }
            break;
        case ApplicationQuitState::Kind::stillRunning:
            if (!alive) {
                finished.append(path);
                forget();
            }
            break;
        // A failed request is forgotten once the application ends, but not reported as finished.
        case ApplicationQuitState::Kind::requestFailed:
            if (!alive)
                forget();
            break;
        }
    }
    std::sort(finished.begin(), finished.end());
    return finished;
}

void ApplicationQuitStateTracker::clear()
{
    m_states.clear();
    m_requestedProcessIdentifiers.clear();
}

} // namespace quorvel
