#pragma once

#include "core/foundation/SystemLogHandoff.h"
#include "platform/proc/ProcFolder.h"
#include "platform/x11/X11KeyboardGuardProcess.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <sys/types.h>
#include <time.h>
#include <xcb/xcb.h>

namespace quorvel {

// While a chord's press is frozen, or while the keyboard is held to hand the panel the keys
// typed before it has the focus, no application on the desktop gets a key. Should the main
// thread stall in that moment (a long job, a debugger, a starved machine), the desktop's
// keyboard would stall with it. A thread of its own lets the keyboard go when the main thread
// has not been heard from for `limit`: it thaws a frozen keyboard and ends this client's grab
// (libxcb connections may be used from any thread), and tells the holder afterwards, on the
// main thread. Watched connections must outlive their watch. A stopped process runs no thread:
// then the keyboard guard, a process of its own when there is one, ends the grabs.
// While nothing is held the thread sleeps until a watched connection has input to read: an idle
// launcher's watchdog never wakes.
class X11KeyboardWatchdog : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds limit { 150 };
    // A main thread that still runs (works, waits for a processor or for the disk, or comes back
    // now and then from the X server) is not hung: on a starved machine or beside a busy disk
    // the first show of the panel can take longer than the limit, and letting go then would hand
    // the keys typed after the chord to the window the user came from. Such a thread is given
    // this long, never more, even should its disk never answer; one that has stopped running
    // (a deadlock sleeping on a lock, a stop, a wait for another thread) only the limit.
    static constexpr std::chrono::milliseconds busyLimit { 1000 };

    explicit X11KeyboardWatchdog(std::unique_ptr<X11KeyboardGuardProcess> guard = nullptr);
    ~X11KeyboardWatchdog() override;

    // The passive grabs of `connection` freeze the keyboard at their press, before the main
    // thread has read it: input left unread on the connection for longer than the limit means
    // nobody serves the freeze. The guard may end such a connection while this process is
    // stopped: it is to serve those grabs alone.
    void watchFreezes(xcb_connection_t* connection);
    void unwatchFreezes(xcb_connection_t* connection);
    // The active keyboard grabs on `window` end, by the guard unmapping it, while this process
    // is stopped; its holder maps it again before it grabs.
    void guardGrabWindow(xcb_window_t window);
    void unguardGrabWindow(xcb_window_t window);
    // The main thread holds the keyboard on `connection` from now until release(); `letGo` runs
    // on `holder`'s thread should the watchdog have let it go instead (not at all once `holder`
    // is gone). A holder releases before it is destroyed. A hold for the panel names the
    // panel's `waitingWindow`: the keys typed after a let-go are the panel's too, so the focus
    // goes to it when it is on the screen, and the keyboard is free all the same.
    void hold(xcb_connection_t* connection, QObject* holder, std::function<void()> letGo,
        xcb_window_t waitingWindow = XCB_WINDOW_NONE);
    void release(xcb_connection_t* connection);
    // False once the watchdog has let go of the hold on `connection` (or there was none); the
    // holder learns it from `letGo` only when its thread runs again.
    bool isHeld(xcb_connection_t* connection);
    // A window of the panel's that takes the keys typed after a let-go while the panel is not on
    // the screen yet (on a busy machine its show can outlast the limit) and hands them on to
    // the panel. It takes the focus only while it is viewable: from the panel's trigger until
    // the panel has the focus.
    void setStandIn(xcb_window_t window) { m_standIn = window; }

private:
    struct Hold {
        xcb_connection_t* connection;
        QObject* holder;
        std::function<void()> letGo;
        xcb_window_t waitingWindow;
    };
    struct Freeze {
        xcb_connection_t* connection;
        xcb_window_t guardToken; // names the connection to the guard
        std::chrono::steady_clock::time_point unreadSince;
        bool unread = false;
        bool hungUp = false; // its socket reports an error: no use waiting on it
    };

    void run();
    // Notes whether the main thread has run since the last look. Watchdog thread only.
    void lookAtMainThread(std::chrono::steady_clock::time_point now);
    // Whether the main thread, not heard from for `silence`, counts as stalled.
    bool stalledFor(
        std::chrono::steady_clock::duration silence, std::chrono::steady_clock::time_point now) const;
    // Blocks, without the lock, until a watched connection has input, the thread is woken, or
    // `timeout` (negative: none) has passed.
    void waitForInput(std::unique_lock<std::mutex>& lock, int timeout);
    void wake();
    void beat();
    // Lets the keyboard go for every hold, focusing the panel that waits. Under the lock.
    void letHoldsGo();
    static void letKeyboardGo(xcb_connection_t* connection);
    static bool focusIfViewable(xcb_connection_t* connection, xcb_window_t window);
    // The panel's window when it is on the screen, else its stand-in when that is.
    void focusPanel(xcb_connection_t* connection, xcb_window_t waitingWindow) const;

    std::unique_ptr<X11KeyboardGuardProcess> m_guard;
    // The thread that creates the watchdog and serves the holds, and what the watchdog thread
    // last saw of it.
    const ProcFolder m_mainThread;
    clockid_t m_mainThreadClock {};
    bool m_mainThreadClockKnown = false;
    std::optional<std::int64_t> m_mainThreadCpu;
    std::chrono::steady_clock::time_point m_mainThreadRan {};
    std::mutex m_mutex;
    int m_wakeFd = -1; // an eventfd: hold(), watchFreezes() and the destructor wake the thread
    std::vector<Hold> m_holds;
    std::vector<Freeze> m_freezes;
    std::atomic<std::chrono::steady_clock::rep> m_lastBeat { 0 };
    std::atomic<xcb_window_t> m_standIn { XCB_WINDOW_NONE };
    bool m_stopping = false;
    QTimer m_heartbeat; // main thread, while anything is held
    SystemLogHandoff m_log; // the watchdog thread's lines, written by the main thread
    std::thread m_thread;
};

} // namespace quorvel
