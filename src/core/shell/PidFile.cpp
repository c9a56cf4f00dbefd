#include "shell/PidFile.h"

#include "foundation/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace quorvel::PidFile {

void writeIfRequested(const QProcessEnvironment& environment)
{
    const QString path = environment.value(QStringLiteral("QUORVEL_PID_FILE"));
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    (void)AtomicFile::write(path, QByteArray::number(static_cast<qint64>(::getpid())) + '\n');
}

} // namespace quorvel::PidFile
