#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

namespace quorvel {

// The small files automation names through environment variables (PID file, ready file).
// Writing one never fails the caller: missing folders are created and every problem is ignored.
// Nor does it wait for the disk: a reader sees the whole file or none, but a crash may lose it.
namespace HookFile {
// Replaces the file named by `variable` with `contents`, atomically; nothing when unset or empty.
void writeIfRequested(
    const QProcessEnvironment& environment, const QString& variable, const QByteArray& contents);
// The decimal process id of this process.
QByteArray processId();
} // namespace HookFile

// "app-delegate-ready <pid>\n" in QUORVEL_APP_DELEGATE_READY_FILE, once launching has finished.
namespace ReadyFile {
void writeIfRequested(const QProcessEnvironment& environment);
} // namespace ReadyFile

} // namespace quorvel
