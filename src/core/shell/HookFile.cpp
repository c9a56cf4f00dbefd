#include "core/shell/HookFile.h"

#include "core/foundation/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace quorvel {

void HookFile::writeIfRequested(
    const QProcessEnvironment& environment, const QString& variable, const QByteArray& contents)
{
    const QString path = environment.value(variable);
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A signal to the harness, not data to keep: it waits for no disk, while the key that the
    // harness presses next must not wait for this thread.
    (void)AtomicFile::write(path, contents, 0644, AtomicFile::Durability::unsynced);
}

QByteArray HookFile::processId()
{
    return QByteArray::number(static_cast<qint64>(::getpid()));
}

void ReadyFile::writeIfRequested(const QProcessEnvironment& environment)
{
    HookFile::writeIfRequested(environment, QStringLiteral("QUORVEL_APP_DELEGATE_READY_FILE"),
        "app-delegate-ready " + HookFile::processId() + '\n');
}

} // namespace quorvel
