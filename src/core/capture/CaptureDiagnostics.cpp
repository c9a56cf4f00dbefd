#include "core/capture/CaptureDiagnostics.h"

#include <QDir>
#include <QFile>
#include <QTime>

#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

std::unique_ptr<CaptureDiagnostics>& sharedSlot()
{
    static std::unique_ptr<CaptureDiagnostics> slot;
    return slot;
}

std::mutex& sharedMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

CaptureDiagnostics::CaptureDiagnostics(bool enabled, QString path, QString fallbackFolder)
    : m_enabled(enabled)
    , m_path(std::move(path))
    , m_fallbackFolder(std::move(fallbackFolder))
{
    if (m_enabled)
        m_queue = std::make_unique<SerialQueue>(QStringLiteral("com.quorvel.capture-diag"));
}

CaptureDiagnostics::~CaptureDiagnostics() = default;

CaptureDiagnostics& CaptureDiagnostics::shared()
{
    const std::lock_guard lock(sharedMutex());
    std::unique_ptr<CaptureDiagnostics>& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<CaptureDiagnostics>(false, logPath, QString());
    return *slot;
}

void CaptureDiagnostics::configureShared(bool enabled, const QString& path, const QString& fallbackFolder)
{
    const std::lock_guard lock(sharedMutex());
    sharedSlot()
        = std::make_unique<CaptureDiagnostics>(enabled, path.isEmpty() ? logPath : path, fallbackFolder);
}

void CaptureDiagnostics::log(const std::function<QString()>& message)
{
    if (!m_enabled)
        return;
    const QByteArray line = (QLatin1Char('[') + QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))
        + QStringLiteral("] ") + message() + QLatin1Char('\n'))
                                .toUtf8();
    m_queue->post([this, line] { append(line); });
}

void CaptureDiagnostics::flush()
{
    if (m_queue)
        m_queue->drain();
}

int CaptureDiagnostics::openOwnAppendOnly(const QString& path)
{
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()
        || status.st_nlink != 1) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void CaptureDiagnostics::append(const QByteArray& line) const
{
    int fd = openOwnAppendOnly(m_path);
    if (fd < 0 && !m_fallbackFolder.isEmpty())
        fd = openOwnAppendOnly(QDir(m_fallbackFolder).filePath(logFileName));
    if (fd < 0)
        return;
    qsizetype written = 0;
    while (written < line.size()) {
        const ssize_t step = ::write(fd, line.constData() + written, size_t(line.size() - written));
        if (step <= 0)
            break;
        written += step;
    }
    ::close(fd);
}

} // namespace quorvel
