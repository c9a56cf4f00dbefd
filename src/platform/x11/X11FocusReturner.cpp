#include "platform/x11/X11FocusReturner.h"

#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <xcb/xcb.h>

namespace quorvel {
namespace {

bool processIsGone(qint64 processId)
{
    return processId > 0 && ::kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH;
}

} // namespace

std::unique_ptr<FocusReturning> X11FocusReturner::create()
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    if (!x11)
        return std::make_unique<UnavailableFocusReturner>();
    return std::unique_ptr<FocusReturning>(new X11FocusReturner(*x11));
}

X11FocusReturner::X11FocusReturner(X11Properties properties)
    : m_x11(properties)
{
}

std::optional<FocusReturnTarget> X11FocusReturner::capture()
{
    const QList<quint32> active = m_x11.cardinals(m_x11.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    if (active.isEmpty() || active.constFirst() == XCB_WINDOW_NONE)
        return std::nullopt;
    const QList<quint32> pid = m_x11.cardinals(active.constFirst(), "_NET_WM_PID", XCB_ATOM_CARDINAL);
    const qint64 processId = pid.isEmpty() ? 0 : pid.constFirst();
    if (processId == ::getpid() || processIsGone(processId))
        return std::nullopt;
    return FocusReturnTarget { processId, active.constFirst() };
}

void X11FocusReturner::restore(const FocusReturnTarget& target, double delaySeconds)
{
    // A newer request of the user's in the meantime (another key, a window of ours brought
    // forward) keeps the focus where that one put it.
    const quint64 droppedBefore = m_returnsDropped.load();
    // The activation runs on the thread this object lives on, the main thread.
    QMetaObject::invokeMethod(
        this,
        [this, target, delaySeconds, droppedBefore] {
            QTimer::singleShot(static_cast<int>(delaySeconds * 1000), this, [this, target, droppedBefore] {
                if (m_returnsDropped.load() == droppedBefore)
                    activate(target);
            });
        },
        Qt::QueuedConnection);
}

void X11FocusReturner::activate(const FocusReturnTarget& target)
{
    if (processIsGone(target.processId))
        return;
    // The captured window may have closed while its application still runs: take that
    // application's topmost window instead.
    quint32 window = XCB_WINDOW_NONE;
    const QList<quint32> clients = m_x11.cardinals(m_x11.root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
    if (clients.contains(target.window)) {
        window = target.window;
    } else if (target.processId > 0) {
        const QList<quint32> stacking
            = m_x11.cardinals(m_x11.root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
        for (auto it = stacking.crbegin(); it != stacking.crend() && window == XCB_WINDOW_NONE; ++it) {
            const QList<quint32> pid = m_x11.cardinals(*it, "_NET_WM_PID", XCB_ATOM_CARDINAL);
            if (!pid.isEmpty() && pid.constFirst() == target.processId)
                window = *it;
        }
    }
    if (window == XCB_WINDOW_NONE)
        return;

    requestActivation(window);
}

void X11FocusReturner::bringForward(quint32 window)
{
    dropPendingRestores();
    requestActivation(window);
}

void X11FocusReturner::dropPendingRestores()
{
    ++m_returnsDropped;
}

void X11FocusReturner::requestActivation(quint32 window)
{
    // Source indication 2 (a pager): window managers honour it without focus-stealing checks.
    m_x11.sendToRoot(window, "_NET_ACTIVE_WINDOW", { 2, XCB_CURRENT_TIME, 0, 0, 0 });
}

} // namespace quorvel
