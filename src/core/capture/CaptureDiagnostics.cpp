/*
 * Keeps one process-wide log object behind a mutex and writes its lines from a serial queue. log
 * builds and stamps the line on the calling thread, then hands it to append on the queue, so file
 * access stays off the caller. configureShared replaces the object and destroys the earlier one,
 * so it has to run before anyone keeps a reference from shared.
 */
#include "core/capture/CaptureDiagnostics.h"

#include "core/foundation/OwnLogFile.h"

#include <QDir>
#include <QTime>

#include <mutex>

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

// m_queue is the last member and so is destroyed first, while the paths that queued lines need
// still exist.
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
    // A disabled log has no queue and nothing to wait for.
    if (m_queue)
        m_queue->drain();
}

void CaptureDiagnostics::append(const QByteArray& line) const
{
    if (!OwnLogFile::append(m_path, line) && !m_fallbackFolder.isEmpty())
        OwnLogFile::append(QDir(m_fallbackFolder).filePath(logFileName), line);
}

} // namespace quorvel
