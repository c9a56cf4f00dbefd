#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Deadlines for work done by ombril, the window manager or a desktop tool. Every wait polls a
// clock while this process serves its own events (windows, a clipboard it owns, child process
// output), and gives up at the deadline; none sleeps a fixed time.
namespace x11kit {

constexpr int defaultTimeoutMs = 15000;

// Whether `condition` held before `timeoutMs` passed.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = defaultTimeoutMs);

// Whether `condition` kept holding for all of `durationMs`: false as soon as it breaks. For
// what must not happen, given the time it would take to show.
bool holdsFor(const std::function<bool()>& condition, int durationMs);

// The lines of a text file that start with `prefix`; none while it does not exist.
QList<QByteArray> linesStartingWith(const QString& path, const QByteArray& prefix);

// Whether the file came to hold `line` as one whole line before the deadline.
bool waitForLine(const QString& path, const QByteArray& line, int timeoutMs = defaultTimeoutMs);

} // namespace x11kit
