#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace quorvel {

// Where a normal-quit request of one application stands. Absent means idle.
struct ApplicationQuitState {
    enum class Kind { requesting, idle, stillRunning, requestFailed };
    Kind kind = Kind::idle;
    QDateTime since; // requesting only

    static ApplicationQuitState requesting(const QDateTime& since) { return { Kind::requesting, since }; }
    static ApplicationQuitState idle() { return {}; }
    static ApplicationQuitState stillRunning() { return { Kind::stillRunning, {} }; }
    static ApplicationQuitState requestFailed() { return { Kind::requestFailed, {} }; }

    friend bool operator==(const ApplicationQuitState&, const ApplicationQuitState&) = default;
};

// The answer of one request: the processes asked, and whether one of them accepted.
struct ApplicationQuitRequestOutcome {
    QList<qint32> processIdentifiers;
    bool accepted = false;

    static ApplicationQuitRequestOutcome rejected() { return {}; }
    friend bool operator==(const ApplicationQuitRequestOutcome&, const ApplicationQuitRequestOutcome&)
        = default;
};

// The requests in progress, by bundle path, followed until every asked instance has ended.
class ApplicationQuitStateTracker {
public:
    void record(
        const QString& bundlePath, const ApplicationQuitRequestOutcome& outcome, const QDateTime& now);
    ApplicationQuitState state(const QString& bundlePath) const { return m_states.value(bundlePath); }
    // The bundle paths whose requests have finished, in ascending order. A request still alive
    // `timeoutSeconds` after it was made becomes stillRunning.
    QStringList reconcile(const QHash<QString, QSet<qint32>>& activeProcessIdentifiersByBundlePath,
        const QDateTime& now, double timeoutSeconds);
    void clear();

    const QHash<QString, ApplicationQuitState>& states() const { return m_states; }

private:
    QHash<QString, ApplicationQuitState> m_states;
    QHash<QString, QSet<qint32>> m_requestedProcessIdentifiers;
};

} // namespace quorvel
