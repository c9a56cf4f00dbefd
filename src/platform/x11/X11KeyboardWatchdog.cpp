#include "platform/x11/X11KeyboardWatchdog.h"

#include "core/foundation/SystemLog.h"
#include "platform/proc/ProcFolder.h"
#include "platform/x11/X11KeyboardGuardProcess.h"
#include "platform/x11/XcbReply.h"

#include <algorithm>
#include <cstdint>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace quorvel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds heartbeatInterval { 40 };
constexpr std::chrono::milliseconds checkInterval { 20 };
// A main thread seen running within this long (three looks) still runs: it is working, or
// waiting for a processor, for the disk, or for a reply that comes.
constexpr std::chrono::milliseconds recentlyRan { 60 };

bool hasUnreadInput(xcb_connection_t* connection)
{
    pollfd entry { xcb_get_file_descriptor(connection), POLLIN, 0 };
    return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN);
}

// A window of `connection` that names it to the guard: only a resource tells the server which
// client to end. Never mapped.
xcb_window_t makeGuardToken(xcb_connection_t* connection)
{
    const xcb_window_t token = xcb_generate_id(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_create_window(connection, 0, token, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
        XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(connection);
    return token;
}

} // namespace

X11KeyboardWatchdog::X11KeyboardWatchdog(std::unique_ptr<X11KeyboardGuardProcess> guard)
    : m_guard(std::move(guard))
    , m_mainThread(ProcFolder::ofOwnThread(::gettid()))
{
    m_mainThreadClockKnown = pthread_getcpuclockid(pthread_self(), &m_mainThreadClock) == 0;
    m_heartbeat.setInterval(heartbeatInterval);
    connect(&m_heartbeat, &QTimer::timeout, this, &X11KeyboardWatchdog::beat);
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread([this] { run(); });
    pthread_setname_np(m_thread.native_handle(), "kbd-watchdog");
}

X11KeyboardWatchdog::~X11KeyboardWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    wake();
    m_thread.join();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void X11KeyboardWatchdog::wake()
{
    const std::uint64_t one = 1;
    if (m_wakeFd >= 0)
        (void)!::write(m_wakeFd, &one, sizeof one);
}

void X11KeyboardWatchdog::beat()
{
    m_lastBeat = Clock::now().time_since_epoch().count();
    std::lock_guard lock(m_mutex);
    if (m_holds.empty())
        m_heartbeat.stop();
}

void X11KeyboardWatchdog::watchFreezes(xcb_connection_t* connection)
{
    xcb_window_t token = XCB_WINDOW_NONE;
    if (m_guard) {
        token = makeGuardToken(connection);
        m_guard->tell(KeyboardGuardCommand::Kind::kill, token);
    }
    std::lock_guard lock(m_mutex);
    m_freezes.push_back({ connection, token, {}, false, false });
    wake();
}

void X11KeyboardWatchdog::unwatchFreezes(xcb_connection_t* connection)
{
    std::lock_guard lock(m_mutex);
    for (const Freeze& freeze : m_freezes) {
        if (freeze.connection != connection || freeze.guardToken == XCB_WINDOW_NONE)
            continue;
        // Told before the connection closes: its ids may then go to another client.
        m_guard->tell(KeyboardGuardCommand::Kind::forget, freeze.guardToken);
        xcb_destroy_window(connection, freeze.guardToken);
    }
    std::erase_if(m_freezes, [connection](const Freeze& freeze) { return freeze.connection == connection; });
    // The thread may be waiting on its socket, which stays open for as long as it waits.
    wake();
}

void X11KeyboardWatchdog::guardGrabWindow(xcb_window_t window)
{
    if (m_guard)
        m_guard->tell(KeyboardGuardCommand::Kind::unmap, window);
}

void X11KeyboardWatchdog::unguardGrabWindow(xcb_window_t window)
{
    if (m_guard)
        m_guard->tell(KeyboardGuardCommand::Kind::forget, window);
}

void X11KeyboardWatchdog::hold(
    xcb_connection_t* connection, QObject* holder, std::function<void()> letGo, xcb_window_t waitingWindow)
{
    beat();
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_holds, [connection](const Hold& held) { return held.connection == connection; });
        m_holds.push_back({ connection, holder, std::move(letGo), waitingWindow });
    }
    m_heartbeat.start();
    wake();
}

void X11KeyboardWatchdog::release(xcb_connection_t* connection)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_holds, [connection](const Hold& held) { return held.connection == connection; });
    if (m_holds.empty())
        m_heartbeat.stop();
}

bool X11KeyboardWatchdog::isHeld(xcb_connection_t* connection)
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_holds.begin(), m_holds.end(),
        [connection](const Hold& held) { return held.connection == connection; });
}

void X11KeyboardWatchdog::letKeyboardGo(xcb_connection_t* connection)
{
    // The grab ends first: thawing while it is still active would hand the keys queued behind
    // the freeze to this client instead of the application in front. Ending a frozen grab
    // thaws the keyboard too; the thaw after it is for a freeze with no grab left. Both are
    // harmless when this client holds nothing.
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_allow_events(connection, XCB_ALLOW_ASYNC_KEYBOARD, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

bool X11KeyboardWatchdog::focusIfViewable(xcb_connection_t* connection, xcb_window_t window)
{
    if (window == XCB_WINDOW_NONE)
        return false;
    // A window not on the screen cannot take the focus; its keys then go where the focus is.
    const auto attributes = xcbReply(
        xcb_get_window_attributes_reply, connection, xcb_get_window_attributes(connection, window));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    return true;
}

void X11KeyboardWatchdog::focusPanel(xcb_connection_t* connection, xcb_window_t waitingWindow) const
{
    if (!focusIfViewable(connection, waitingWindow))
        (void)focusIfViewable(connection, m_standIn.load());
}

void X11KeyboardWatchdog::waitForInput(std::unique_lock<std::mutex>& lock, int timeout)
{
    // Connections are watched for input only while none has any waiting: input left unread is
    // looked at again after each check interval, not on every poll.
    std::vector<pollfd> entries { { m_wakeFd, POLLIN, 0 } };
    if (timeout < 0) {
        for (const Freeze& freeze : m_freezes)
            if (!freeze.hungUp)
                entries.push_back({ xcb_get_file_descriptor(freeze.connection), POLLIN, 0 });
    }
    lock.unlock();
    ::poll(entries.data(), entries.size(), timeout);
    std::uint64_t count = 0;
    if (entries.front().revents & POLLIN)
        (void)!::read(m_wakeFd, &count, sizeof count);
    lock.lock();
    // A socket in error reports so at once, for ever: it is no longer waited on, lest the
    // thread spin; the connection's owner replaces it.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (!(entries[i].revents & (POLLERR | POLLHUP | POLLNVAL)) || (entries[i].revents & POLLIN))
            continue;
        for (Freeze& freeze : m_freezes)
            if (xcb_get_file_descriptor(freeze.connection) == entries[i].fd)
                freeze.hungUp = true;
    }
}

void X11KeyboardWatchdog::lookAtMainThread(Clock::time_point now)
{
    std::optional<std::int64_t> cpu;
    timespec spent {};
    if (m_mainThreadClockKnown && clock_gettime(m_mainThreadClock, &spent) == 0)
        cpu = std::int64_t(spent.tv_sec) * 1'000'000'000 + spent.tv_nsec;
    if (m_mainThread.isRunningOrWaitingForDisk() || (cpu && m_mainThreadCpu && *cpu != *m_mainThreadCpu))
        m_mainThreadRan = now;
    m_mainThreadCpu = cpu;
}

bool X11KeyboardWatchdog::stalledFor(Clock::duration silence, Clock::time_point now) const
{
    return silence > busyLimit || (silence > limit && now - m_mainThreadRan > recentlyRan);
}

void X11KeyboardWatchdog::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        const bool anyUnread = std::any_of(
            m_freezes.begin(), m_freezes.end(), [](const Freeze& freeze) { return freeze.unread; });
        // Watching closely only while something is held or input waits to be read (or always,
        // should the system have refused the means to wake this thread).
        const bool watching = anyUnread || !m_holds.empty() || m_wakeFd < 0;
        waitForInput(lock, watching ? int(checkInterval.count()) : -1);
        if (m_stopping)
            break;
        const Clock::time_point now = Clock::now();
        if (watching)
            lookAtMainThread(now);
        // How long the main thread had been silent, when the keyboard was let go.
        std::optional<Clock::duration> silence;
        for (Freeze& freeze : m_freezes) {
            if (!hasUnreadInput(freeze.connection)) {
                freeze.unread = false;
                continue;
            }
            if (!freeze.unread) {
                freeze.unread = true;
                freeze.unreadSince = now;
            } else if (stalledFor(now - freeze.unreadSince, now)) {
                // Only the panel's chords freeze: the keys behind the press are the panel's.
                focusPanel(freeze.connection, XCB_WINDOW_NONE);
                letKeyboardGo(freeze.connection);
                silence = now - freeze.unreadSince;
                freeze.unreadSince = now;
            }
        }
        const Clock::time_point lastBeat { Clock::duration(m_lastBeat.load()) };
        if (!m_holds.empty() && stalledFor(now - lastBeat, now)) {
            letHoldsGo();
            silence = std::max(silence.value_or(Clock::duration::zero()), now - lastBeat);
        }
        if (!silence)
            continue;
        // A let-go hands the keys typed meanwhile elsewhere than the user meant: what held the
        // main thread up goes to the system log. Handed off, never written here: the main thread
        // may itself be stuck inside a log write, holding the log's lock, and this thread must
        // stay free to let go of the next freeze.
        (void)m_log.offer(SystemLog::keyboardLetGo,
            QStringLiteral("the main thread was not heard from for %1 ms and last ran %2 ms before (%3)")
                .arg(std::chrono::duration_cast<std::chrono::milliseconds>(*silence).count())
                .arg(std::chrono::duration_cast<std::chrono::milliseconds>(now - m_mainThreadRan).count())
                .arg(m_mainThread.activity()));
    }
}

void X11KeyboardWatchdog::letHoldsGo()
{
    for (Hold& held : m_holds) {
        // A stall is not a hang: keys typed meanwhile stay the panel's, and reach it by the
        // focus once its thread reads them again, while every window may take the focus back.
        focusPanel(held.connection, held.waitingWindow);
        letKeyboardGo(held.connection);
        // The holder learns it once its thread runs again.
        // Posted under the lock: a holder releases, under the same lock, before it goes.
        if (held.letGo)
            QMetaObject::invokeMethod(held.holder, std::move(held.letGo), Qt::QueuedConnection);
    }
    m_holds.clear();
}

} // namespace quorvel
