#include "core/foundation/SystemLogHandoff.h"

#include "core/foundation/SystemLog.h"

#include <QSocketNotifier>

#include <cstdint>
#include <memory>
#include <sys/eventfd.h>
#include <unistd.h>

namespace quorvel {

SystemLogHandoff::SystemLogHandoff(QObject* parent)
    : QObject(parent)
    , m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_wakeFd < 0)
        return;
    m_notifier = new QSocketNotifier(m_wakeFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SystemLogHandoff::writeWaiting);
}

SystemLogHandoff::~SystemLogHandoff()
{
    writeWaiting();
    delete m_notifier;
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

bool SystemLogHandoff::offer(const char* prefix, const QString& detail)
{
    // Without the means to wake the writing thread, a line would wait for nobody.
    if (m_wakeFd < 0)
        return false;
    auto line = std::make_unique<Line>(Line { prefix, detail });
    Line* empty = nullptr;
    if (!m_waiting.compare_exchange_strong(empty, line.get()))
        return false;
    line.release();
    const std::uint64_t one = 1;
    (void)!::write(m_wakeFd, &one, sizeof one);
    return true;
}

void SystemLogHandoff::writeWaiting()
{
    std::uint64_t count = 0;
    if (m_wakeFd >= 0)
        (void)!::read(m_wakeFd, &count, sizeof count);
    // The slot is free again before the write, which may take long: a line offered meanwhile
    // waits for the next round rather than being dropped.
    const std::unique_ptr<Line> line(m_waiting.exchange(nullptr));
    if (line)
        SystemLog::write(line->prefix, line->detail);
}

} // namespace quorvel
