/*
 * Polls conditions and text files against a clock, serving this process's events between checks so
 * that whatever is waited for can make progress.
 */
#include "Wait.h"

#include "support/EventWait.h"
#include "support/FileContents.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace x11kit {

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return processEventsUntil(condition, timeoutMs);
}

bool holdsFor(const std::function<bool()>& condition, int durationMs)
{
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < durationMs) {
        if (!condition())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    // Catches a break during the last round of events; with a duration of 0 it is the only check.
    return condition();
}

QList<QByteArray> linesStartingWith(const QString& path, const QByteArray& prefix)
{
    QList<QByteArray> found;
    for (const QByteArray& line : fileContents(path).split('\n')) {
        if (line.startsWith(prefix))
            found.append(line);
    }
    return found;
}

bool waitForLine(const QString& path, const QByteArray& line, int timeoutMs)
{
    // The file is read again on each poll, and a half-written line does not match until the rest
    // arrives.
    return waitFor([&] { return fileContents(path).split('\n').contains(line); }, timeoutMs);
}

} // namespace x11kit
