/*
 * Joins a prefix and a detail into one line and hands it, under one lock, to the installed sink or
 * else to standard error.
 */
#include "core/foundation/SystemLog.h"

#include <cstdio>
#include <mutex>

namespace quorvel {
namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

SystemLog::Sink& sink()
{
    static SystemLog::Sink current;
    return current;
}

} // namespace

void SystemLog::write(const char* prefix, const QString& detail)
{
    // Embedded newlines would split one event over several journal entries.
    QString line = QString::fromUtf8(prefix) + detail;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::lock_guard lock(sinkMutex());
    if (sink()) {
        // The sink runs with the lock held and the mutex is not recursive, so a sink must not call
        // write or setSink.
        sink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

void SystemLog::setSink(Sink newSink)
{
    std::lock_guard lock(sinkMutex());
    sink() = std::move(newSink);
}

} // namespace quorvel
