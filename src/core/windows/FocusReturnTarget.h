#pragma once

#include <QtGlobal>

#include <optional>

namespace quorvel {

// The application that was in front when a trigger arrived, to be given the focus back after
// the action: its process and the window that was active.
struct FocusReturnTarget {
    qint64 processId = 0;
    quint32 window = 0;

    friend bool operator==(const FocusReturnTarget&, const FocusReturnTarget&) = default;
};

// Captures the frontmost application and re-activates it later.
class FocusReturning {
public:
    virtual ~FocusReturning() = default;
    // Nothing when no application is in front, when it is this process, or when it is gone.
    virtual std::optional<FocusReturnTarget> capture() = 0;
    // Returns at once; after `delaySeconds`, on the main thread, activates the application's
    // window again (another of its windows when that one closed), or does nothing when the
    // application has quit. Callable from any thread.
    virtual void restore(const FocusReturnTarget& target, double delaySeconds) = 0;
    // One of this process's own windows, just shown at the user's request (a global key), is to
    // come to the front with the focus. Window managers may refuse a plain activation whose time
    // is older than the user's last action elsewhere; this request is not refused. Main thread.
    virtual void bringForward(quint32 window) { Q_UNUSED(window); }
    // The user acted anew (a global key, a tap): a return still waiting for an earlier action
    // would take the focus from what the new one shows, so none happens. Main thread.
    virtual void dropPendingRestores() { }
};

// Without a window system that reports the active window: nothing to capture or restore.
class UnavailableFocusReturner final : public FocusReturning {
public:
    std::optional<FocusReturnTarget> capture() override { return std::nullopt; }
    void restore(const FocusReturnTarget&, double) override { }
};

} // namespace quorvel
