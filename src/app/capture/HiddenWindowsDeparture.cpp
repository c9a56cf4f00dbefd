#include "app/capture/HiddenWindowsDeparture.h"

#include "core/capture/CaptureDiagnostics.h"

#include <QApplication>
#include <QRegion>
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
        paintUncovered();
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

void HiddenWindowsDeparture::paintUncovered()
{
    // Without a compositor the X server leaves what a window that left showed on the windows it
    // uncovered until they draw again, and ours would only once their expose events came round
    // the event loop, after the picture was taken. Drawn now, their pixels go out on the
    // connection ahead of the freeze's request, and the server has put them on the screen when it
    // reads it.
    QRegion uncovered;
    QList<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->testAttribute(Qt::WA_WState_Created) || !window->windowHandle())
            continue;
        if (window->isVisible())
            shown.append(window);
        else
            uncovered += window->frameGeometry();
    }
    for (QWidget* window : shown) {
        const QRegion part = uncovered.intersected(window->geometry());
        if (!part.isEmpty())
            window->repaint(part.translated(-window->geometry().topLeft()));
    }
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
    paintUncovered();
    // A receiver may start another wait.
    for (std::function<void()>& ready : std::exchange(m_waiting, {}))
        ready();
}

} // namespace quorvel
