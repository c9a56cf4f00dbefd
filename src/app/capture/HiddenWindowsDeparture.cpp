#include "app/capture/HiddenWindowsDeparture.h"

#include "core/capture/CaptureDiagnostics.h"

#include <QApplication>
#include <QWidget>

namespace quorvel {
namespace {

constexpr int pollMilliseconds = 4;
constexpr qint64 boundMilliseconds = 1000;

} // namespace

HiddenWindowsDeparture::HiddenWindowsDeparture(ShownWindows shownWindows, QObject* parent)
    : QObject(parent)
    , m_shownWindows(std::move(shownWindows))
{
    m_poll.setInterval(pollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &HiddenWindowsDeparture::check);
}

void HiddenWindowsDeparture::whenGone(std::function<void()> ready)
{
    if (m_waiting.empty() && !anyLingers()) {
        ready();
        return;
    }
    m_waiting.push_back(std::move(ready));
    if (!m_poll.isActive()) {
        m_waited.start();
        m_poll.start();
    }
}

bool HiddenWindowsDeparture::anyLingers() const
{
    if (!m_shownWindows)
        return false;
    QList<quint64> hidden;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->testAttribute(Qt::WA_WState_Created) && !window->isVisible() && window->windowHandle())
            hidden.append(window->internalWinId());
    }
    return !hidden.isEmpty() && !m_shownWindows(hidden).isEmpty();
}

void HiddenWindowsDeparture::check()
{
    const bool timedOut = m_waited.elapsed() >= boundMilliseconds;
    if (!timedOut && anyLingers())
        return;
    m_poll.stop();
    const qint64 waited = m_waited.elapsed();
    CaptureDiagnostics::shared().log([waited, timedOut] {
        return QStringLiteral("hidden windows left the screen after %1 ms%2")
            .arg(waited)
            .arg(timedOut ? QStringLiteral(" (gave up waiting)") : QString());
    });
    // A receiver may start another wait.
    for (std::function<void()>& ready : std::exchange(m_waiting, {}))
        ready();
}

} // namespace quorvel
