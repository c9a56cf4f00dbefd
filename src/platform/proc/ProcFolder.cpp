/*
 * Answers questions about a process or thread by reading its /proc files anew at each call. Only
 * the folder's path is kept, so two answers may stem from different moments. The factories end
 * that path with a slash, since file names are appended to it as they are.
 */
#include "platform/proc/ProcFolder.h"

#include "core/foundation/KernelTextFile.h"
#include "core/triggers/ThreadStat.h"

#include <QFileInfo>

#include <string_view>
#include <unistd.h>

namespace quorvel {

ProcFolder::ProcFolder(QString path)
    : m_path(std::move(path))
{
}

ProcFolder ProcFolder::ofProcess(qint64 processId)
{
    return ProcFolder(QStringLiteral("/proc/%1/").arg(processId));
}

ProcFolder ProcFolder::ofThread(qint64 processId, qint64 threadId)
{
    return ProcFolder(QStringLiteral("/proc/%1/task/%2/").arg(processId).arg(threadId));
}

ProcFolder ProcFolder::ofOwnThread(qint64 threadId)
{
    return ofThread(::getpid(), threadId);
}

QByteArray ProcFolder::file(const char* name) const
{
    // A failed read and an empty file look the same to callers.
    return KernelTextFile::read(m_path + QLatin1String(name)).value_or(QByteArray());
}

QString ProcFolder::name() const
{
    return QString::fromUtf8(file("comm")).trimmed();
}

std::optional<uint> ProcFolder::realUserId() const
{
    // simplified() turns the tabs into single spaces, so "Uid:\t1000\t1001" yields 1000; an
    // unreadable file has no such line and gives nothing.
    for (const QByteArray& line : file("status").split('\n')) {
        // "Uid:" then the real, effective, saved and file-system ids.
        if (line.startsWith("Uid:"))
            return KernelTextFile::number<uint>(line.mid(4).simplified().split(' ').value(0));
    }
    return std::nullopt;
}

QProcessEnvironment ProcFolder::environment() const
{
    QProcessEnvironment environment;
    // Entries end in a NUL, so the last piece is empty and is skipped for want of a "=". Only the
    // first "=" separates: "A=b=c" sets A to "b=c".
    for (const QByteArray& variable : file("environ").split('\0')) {
        const qsizetype equals = variable.indexOf('=');
        if (equals > 0)
            environment.insert(QString::fromLocal8Bit(variable.left(equals)),
                QString::fromLocal8Bit(variable.mid(equals + 1)));
    }
    return environment;
}

QString ProcFolder::executable() const
{
    QString program = QFileInfo(m_path + QStringLiteral("exe")).symLinkTarget();
    program.remove(QStringLiteral(" (deleted)"));
    return program;
}

bool ProcFolder::isRunningOrWaitingForDisk() const
{
    const QByteArray stat = file("stat");
    return ThreadStat::isRunningOrWaitingForDisk(
        std::string_view(stat.constData(), std::size_t(stat.size())));
}

QString ProcFolder::activity() const
{
    const QByteArray stat = file("stat");
    const QByteArray wchan = file("wchan").trimmed();
    // The kernel writes "0" to wchan for a thread that is not blocked in it, which is reported
    // like an empty file.
    return QStringLiteral("state %1, in %2")
        .arg(QLatin1Char(ThreadStat::state(std::string_view(stat.constData(), std::size_t(stat.size())))))
        .arg(wchan.isEmpty() || wchan == "0" ? QStringLiteral("no wait") : QString::fromLatin1(wchan));
}

} // namespace quorvel
