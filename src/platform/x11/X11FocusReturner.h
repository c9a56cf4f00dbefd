#pragma once

#include "windows/FocusReturnTarget.h"

#include <QObject>

#include <memory>

struct xcb_connection_t;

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

private:
    X11FocusReturner(xcb_connection_t* connection, quint32 root);
    void activate(const FocusReturnTarget& target);
    quint32 atom(const char* name) const;
    QList<quint32> cardinals(quint32 window, const char* property, quint32 type) const;

    xcb_connection_t* m_connection;
    quint32 m_root;
};

} // namespace quorvel
