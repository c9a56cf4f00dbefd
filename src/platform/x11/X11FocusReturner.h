#pragma once

#include "core/windows/FocusReturnTarget.h"
#include "platform/x11/X11Properties.h"

#include <QObject>

#include <atomic>

#include <memory>

namespace quorvel {

// Focus return through the window manager's EWMH properties: the active window and its process
// from _NET_ACTIVE_WINDOW and _NET_WM_PID, re-activation with a _NET_ACTIVE_WINDOW request.
class X11FocusReturner final : public QObject, public FocusReturning {
    Q_OBJECT

public:
    // Nothing when the application does not run on an X11 display (offscreen, Wayland).
    static std::unique_ptr<FocusReturning> create();

    std::optional<FocusReturnTarget> capture() override;
    void restore(const FocusReturnTarget& target, double delaySeconds) override;
    void bringForward(quint32 window) override;
    void dropPendingRestores() override;

private:
    explicit X11FocusReturner(X11Properties properties);
    void activate(const FocusReturnTarget& target);
    void requestActivation(quint32 window);

    X11Properties m_x11;
    // Counts what makes a pending return obsolete: a window brought forward, a new action.
    std::atomic<quint64> m_returnsDropped { 0 };
};

} // namespace quorvel
