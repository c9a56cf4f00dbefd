#include "core/shell/EventLog.h"

#include "core/foundation/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>

namespace quorvel {
namespace {

void appendOrCreate(const QString& path, const QByteArray& line)
{
    QFile file(path);
    if (file.exists()) {
        // A file that exists but cannot be opened loses the line rather than being replaced,
        // so the lines already measured survive.
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(line);
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A measurement, not data to keep: the caller, often the main thread with a chord's keys
    // waiting, must not wait for the disk.
    AtomicFile::write(path, line, 0644, AtomicFile::Durability::unsynced);
}

// Strict unsigned 64-bit decimal: an optional "+" and digits, nothing else, no overflow.
std::optional<quint64> parseTimestamp(QStringView text)
{
    if (text.startsWith(u'+'))
        text = text.mid(1);
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const quint64 digit = c.unicode() - u'0';
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

EventLog::EventLog(std::optional<QString> filePath)
    : m_filePath(std::move(filePath))
    , m_queue(QStringLiteral("com.quorvel.eventlog"))
{
}

std::optional<QString> EventLog::filePathFromEnvironment()
{
    const QString path = qEnvironmentVariable(environmentVariable);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

quint64 EventLog::now()
{
    // steady_clock is CLOCK_MONOTONIC on Linux: time since boot, independent of the wall clock.
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<quint64>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceBoot).count());
}

void EventLog::record(const QString& event, quint64 timestamp)
{
    if (!m_filePath)
        return;
    const QByteArray line = (event + u' ' + QString::number(timestamp) + u'\n').toUtf8();
    m_queue.post([path = *m_filePath, line] { appendOrCreate(path, line); });
}

std::optional<double> EventLog::warmOpenLatencyMillis(const QString& text)
{
    std::optional<quint64> pendingRequest;
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        const QList<QStringView> fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() != 2)
            continue;
        const std::optional<quint64> time = parseTimestamp(fields.at(1));
        if (!time)
            continue;
        if (fields.at(0) == Event::openPanelRequested) {
            pendingRequest = time;
        } else if (fields.at(0) == Event::panelShown && pendingRequest && *time >= *pendingRequest) {
            return static_cast<double>(*time - *pendingRequest) / 1'000'000.0;
        }
    }
    return std::nullopt;
}

} // namespace quorvel
