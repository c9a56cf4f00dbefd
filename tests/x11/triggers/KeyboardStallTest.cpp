#include "core/foundation/SystemLog.h"
#include "platform/x11/X11HotkeyService.h"
#include "platform/x11/X11KeyboardHandoff.h"
#include "platform/x11/X11KeyboardWatchdog.h"
#include "support/EventWait.h"
#include "x11/kit/KeyboardProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

using namespace quorvel;

namespace {

using Clock = std::chrono::steady_clock;

constexpr xcb_keycode_t keyA = 38;
constexpr xcb_keycode_t keyB = 56;

// Another client's window: its own connection, mapped (and focused, for the application the
// user works in), read on its own thread, noting when each key arrives. The chord's modifiers
// reach the window too; only the letters typed later count.
class ClientWindow {
public:
    explicit ClientWindow(bool focused)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        const uint32_t values[]
            = { 1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_FOCUS_CHANGE };
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 50, 50, 200, 100, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
            values);
        xcb_map_window(m_connection, m_window);
        if (focused)
            focus();
        else
            free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        m_reader = std::thread([this] {
            while (xcb_generic_event_t* event = xcb_wait_for_event(m_connection)) {
                if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
                    free(event);
                    return;
                }
                if ((event->response_type & ~0x80) == XCB_FOCUS_IN) {
                    std::lock_guard lock(m_mutex);
                    m_focusedAt = m_focusedAt.value_or(Clock::now());
                    m_changed.notify_all();
                } else if ((event->response_type & ~0x80) == XCB_KEY_PRESS) {
                    const xcb_keycode_t code = reinterpret_cast<xcb_key_press_event_t*>(event)->detail;
                    std::lock_guard lock(m_mutex);
                    if (code == keyA || code == keyB) {
                        m_keys.push_back({ code, Clock::now() });
                        m_changed.notify_all();
                    }
                }
                free(event);
            }
        });
    }
    ~ClientWindow()
    {
        // The reader stops at a message of its own; the connection goes only once it is done.
        xcb_client_message_event_t stop {};
        stop.response_type = XCB_CLIENT_MESSAGE;
        stop.format = 32;
        stop.window = m_window;
        xcb_send_event(
            m_connection, 0, m_window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&stop));
        xcb_flush(m_connection);
        m_reader.join();
        xcb_destroy_window(m_connection, m_window);
        xcb_disconnect(m_connection);
    }
    xcb_window_t window() const { return m_window; }
    // Takes the focus, once the server has it. Again, too: when the previous test's window went,
    // the window manager may have given the focus to a window of its own since.
    void focus()
    {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, m_window, XCB_CURRENT_TIME);
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    // When `code` arrived, waiting at most `timeout` for it.
    std::optional<Clock::time_point> key(xcb_keycode_t code, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        std::optional<Clock::time_point> arrived;
        m_changed.wait_for(lock, timeout, [&] {
            for (const auto& [received, at] : m_keys) {
                if (received == code)
                    arrived = at;
            }
            return arrived.has_value();
        });
        return arrived;
    }
    // When the window first got the focus, waiting at most `timeout` for it.
    std::optional<Clock::time_point> focused(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, timeout, [&] { return m_focusedAt.has_value(); });
        return m_focusedAt;
    }
    bool gotAnyKey()
    {
        std::lock_guard lock(m_mutex);
        return !m_keys.empty();
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    std::thread m_reader;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<xcb_keycode_t, Clock::time_point>> m_keys;
    std::optional<Clock::time_point> m_focusedAt;
};

// The context switches of this process's thread named `name`, if there is one.
std::optional<long> switchesOfThread(const QString& name)
{
    for (const QString& task :
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (!comm.open(QIODevice::ReadOnly) || QString::fromUtf8(comm.readAll()).trimmed() != name)
            continue;
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(task));
        if (!status.open(QIODevice::ReadOnly))
            return std::nullopt;
        long switches = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.contains("ctxt_switches:"))
                switches += line.split(':').last().trimmed().toLong();
        }
        return switches;
    }
    return std::nullopt;
}

// Standard error, for as long as this lives, is a pipe nobody reads, full: a write to it waits
// until drain().
class FullStandardError {
public:
    FullStandardError()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        m_readEnd = ends[0];
        const std::string page(4096, 'x');
        while (::write(ends[1], page.data(), page.size()) > 0) { }
        while (::write(ends[1], "x", 1) == 1) { }
        ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) & ~O_NONBLOCK);
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[1]);
    }
    ~FullStandardError()
    {
        drain();
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
        if (m_readEnd >= 0)
            ::close(m_readEnd);
    }
    bool isFull() const { return m_saved >= 0; }
    // Reads what the pipe holds, which lets a waiting write go on.
    void drain()
    {
        char bytes[65536];
        while (m_readEnd >= 0 && ::read(m_readEnd, bytes, sizeof bytes) > 0) { }
    }

private:
    int m_readEnd = -1;
    int m_saved = -1;
};

// Presses the panel chord and serves this thread's events until `fired` holds.
void pressChordUntil(const std::atomic<bool>& fired)
{
    QProcess chord;
    chord.start(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("super+alt+shift+l") });
    (void)processEventsUntil([&] { return fired.load(); });
    chord.waitForFinished();
}

// The hotkey service with its panel chord, its hand-off and watchdog, over the application the
// user works in.
class KeyboardStall : public testing::Test {
protected:
    void SetUp() override
    {
        hotkeys = X11HotkeyService::create(handoff, watchdog);
        ASSERT_TRUE(hotkeys);
        ASSERT_NO_THROW(hotkeys->registerPanelHotkey());
    }

    std::shared_ptr<X11KeyboardHandoff> handoff = std::make_shared<X11KeyboardHandoff>();
    std::shared_ptr<X11KeyboardWatchdog> watchdog = std::make_shared<X11KeyboardWatchdog>();
    std::unique_ptr<X11HotkeyService> hotkeys;
    ClientWindow other { true };
};

// Nothing held and no key to read: the watchdog sleeps until the chord's connection has input,
// instead of looking every few milliseconds while the launcher idles.
TEST_F(KeyboardStall, AnIdleWatchdogDoesNotWakeUp)
{
    const std::optional<long> before = switchesOfThread(QStringLiteral("kbd-watchdog"));
    ASSERT_TRUE(before) << "no watchdog thread";
    // No event to wait for: the absence of wake-ups is the point.
    (void)processEventsUntil([] { return false; }, 300);
    EXPECT_LE(*switchesOfThread(QStringLiteral("kbd-watchdog")) - *before, 2);
}

// The panel chord freezes the keyboard at its press; the main thread that should let it go
// stalls inside the chord's handling. Another application still gets the next key at once.
TEST_F(KeyboardStall, AStalledMainThreadReleasesTheKeyboardWithinAMoment)
{

    std::optional<std::chrono::milliseconds> delivered;
    std::atomic<bool> stalled = false;
    hotkeys->setCallback([&](const HotkeyAction&) {
        stalled = true;
        // The stall: this thread does nothing for the X server until the other application has
        // its key, or two seconds have passed.
        other.focus();
        const Clock::time_point typed = Clock::now();
        std::thread typing([] { (void)std::system("xdotool key a"); });
        if (const std::optional<Clock::time_point> arrived = other.key(keyA, std::chrono::milliseconds(2000)))
            delivered = std::chrono::duration_cast<std::chrono::milliseconds>(*arrived - typed);
        typing.join();
    });
    pressChordUntil(stalled);
    ASSERT_TRUE(stalled) << "the chord never arrived";
    ASSERT_TRUE(delivered) << "the keyboard stayed frozen for the whole stall";
    std::cout << "a key typed during the stall arrived after " << delivered->count() << " ms\n";
    EXPECT_LT(delivered->count(), 250);
}

// The main thread stalls inside a write to the system log: standard error is a pipe nobody reads
// (or a file on a disk that does not answer). The watchdog, which logs each let-go, must not wait
// for that write: it lets the chord's freeze go, and the next chord's freeze as well.
TEST_F(KeyboardStall, AMainThreadStuckInALogWriteStillHasTheFreezesOfTwoChordsLetGo)
{
    FullStandardError standardError;
    ASSERT_TRUE(standardError.isFull());
    std::atomic<bool> stalled = false;
    bool firstLetGo = false;
    bool secondLetGo = false;
    hotkeys->setCallback([&](const HotkeyAction&) {
        // The second chord is served once this thread is back.
        if (stalled.exchange(true))
            return;
        other.focus();
        std::thread typing([&] {
            (void)std::system("xdotool key a 2>/dev/null");
            firstLetGo = other.key(keyA, std::chrono::milliseconds(2000)).has_value();
            (void)std::system("xdotool key super+alt+shift+l b 2>/dev/null");
            secondLetGo = other.key(keyB, std::chrono::milliseconds(3000)).has_value();
            standardError.drain();
        });
        SystemLog::write("Quorvel test: ", QStringLiteral("a line standard error cannot take now"));
        typing.join();
    });
    pressChordUntil(stalled);
    ASSERT_TRUE(stalled) << "the chord never arrived";
    EXPECT_TRUE(firstLetGo) << "the first chord's freeze was never let go";
    EXPECT_TRUE(secondLetGo) << "the keyboard stayed frozen at the second chord";
}

// On a starved machine the main thread works through the chord's handling for longer than the
// limit: it is no hung thread, and a key typed meanwhile waits for it rather than going to the
// application the user came from.
TEST_F(KeyboardStall, AMainThreadStillWorkingKeepsTheKeyboardPastTheLimit)
{
    std::atomic<bool> fired = false;
    Clock::time_point workEnded;
    hotkeys->setCallback([&](const HotkeyAction&) {
        fired = true;
        other.focus();
        // Typed once the chord's own keys are up, which the press froze behind it.
        std::thread typing([] { (void)std::system("sleep 0.1; xdotool key a"); });
        // Work, not a wait: the thread stays runnable, well within the longer limit.
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(500);
        while (Clock::now() < until) { }
        workEnded = Clock::now();
        typing.join();
    });
    pressChordUntil(fired);
    ASSERT_TRUE(fired) << "the chord never arrived";
    const std::optional<Clock::time_point> arrived = other.key(keyA, std::chrono::milliseconds(3000));
    ASSERT_TRUE(arrived) << "the key never arrived once the thread was back";
    EXPECT_GE(*arrived, workEnded)
        << "the keyboard was let go "
        << std::chrono::duration_cast<std::chrono::milliseconds>(workEnded - *arrived).count()
        << " ms before the work ended";
}

// A main thread that works on and on (a runaway loop) keeps the chord's keyboard no longer
// than the longer limit: then the key typed meanwhile reaches the application the user works in.
TEST_F(KeyboardStall, AMainThreadWorkingOnAndOnLetsTheKeyboardGoAfterTheLongerLimit)
{
    std::atomic<bool> fired = false;
    Clock::time_point began;
    Clock::time_point workEnded;
    hotkeys->setCallback([&](const HotkeyAction&) {
        fired = true;
        began = Clock::now();
        other.focus();
        std::thread typing([] { (void)std::system("sleep 0.1; xdotool key a"); });
        // Work, not a wait, for well past the longer limit.
        while (Clock::now() < began + std::chrono::seconds(3)) { }
        workEnded = Clock::now();
        typing.join();
    });
    pressChordUntil(fired);
    ASSERT_TRUE(fired) << "the chord never arrived";
    const std::optional<Clock::time_point> arrived = other.key(keyA, std::chrono::milliseconds(3000));
    ASSERT_TRUE(arrived) << "the key never reached the application in front";
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(*arrived - began);
    std::cout << "the keyboard was held for " << held.count() << " ms of "
              << std::chrono::duration_cast<std::chrono::milliseconds>(workEnded - began).count()
              << " ms of work\n";
    // The limit chosen, a second, written out rather than read from the watchdog: a raised
    // limit fails here. The rest is room for the watchdog's poll and the key's way to the window.
    EXPECT_LT(held, std::chrono::milliseconds(1250));
}

// The chord showed the panel, which waits for the focus while the service holds the keyboard
// for it; then the main thread stalls (a busy machine). The keyboard is free again within a
// moment, yet neither the key typed during the hold nor one typed after the watchdog let go
// reaches the application the user came from: both are the panel's.
TEST_F(KeyboardStall, KeysTypedWhileTheMainThreadStallsInThePanelsWaitReachThePanel)
{
    ClientWindow panel(false);

    std::optional<std::chrono::milliseconds> freedAfter;
    bool keyboardFree = false;
    std::atomic<bool> stalled = false;
    hotkeys->setCallback([&](const HotkeyAction&) {
        handoff->begin(panel.window());
        // The stall comes once the chord's press is handled and the hold has begun.
        QTimer::singleShot(0, [&] {
            stalled = true;
            const Clock::time_point began = Clock::now();
            (void)std::system("xdotool key a");
            // The watchdog gives the panel the focus as it lets the keyboard go.
            if (const std::optional<Clock::time_point> focused
                = panel.focused(std::chrono::milliseconds(2000))) {
                freedAfter = std::chrono::duration_cast<std::chrono::milliseconds>(*focused - began);
                keyboardFree = x11kit::keyboardIsFree();
            }
            (void)std::system("xdotool key b");
            // A key that went by the focus arrives while this thread still stalls.
            (void)panel.key(keyB, std::chrono::milliseconds(2000));
        });
    });
    pressChordUntil(stalled);
    ASSERT_TRUE(stalled) << "the chord never arrived";
    ASSERT_TRUE(freedAfter) << "the panel never got the focus during the stall";
    EXPECT_TRUE(keyboardFree);
    std::cout << "the keyboard was free again after " << freedAfter->count() << " ms\n";
    EXPECT_LT(freedAfter->count(), 250);
    // The key that came during the hold is handed on once this thread runs again.
    EXPECT_TRUE(
        processEventsUntil([&] { return panel.key(keyA, std::chrono::milliseconds(0)).has_value(); }));
    EXPECT_TRUE(panel.key(keyB, std::chrono::milliseconds(0)));
    EXPECT_FALSE(other.gotAnyKey());
    handoff->end();
}

} // namespace
