#include "platform/x11/X11HotkeyService.h"
#include "platform/x11/X11KeyboardHandoff.h"
#include "platform/x11/X11KeyboardWatchdog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>
#include <xcb/xcb.h>

using namespace quorvel;

namespace {

using Clock = std::chrono::steady_clock;

// Another application: its own connection and focused window, read on its own thread, noting
// when the key A arrives.
class OtherApplication {
public:
    OtherApplication()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        const uint32_t values[] = { 1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_EXPOSURE };
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 50, 50, 200, 100, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
            values);
        xcb_map_window(m_connection, m_window);
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, m_window, XCB_CURRENT_TIME);
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        m_reader = std::thread([this] {
            while (xcb_generic_event_t* event = xcb_wait_for_event(m_connection)) {
                // The chord's modifiers reach the window too; only the key typed later counts.
                constexpr xcb_keycode_t keyA = 38;
                const bool key = (event->response_type & ~0x80) == XCB_KEY_PRESS
                    && reinterpret_cast<xcb_key_press_event_t*>(event)->detail == keyA;
                free(event);
                if (key) {
                    std::lock_guard lock(m_mutex);
                    m_keyAt = Clock::now();
                    m_changed.notify_all();
                    return;
                }
            }
        });
    }
    ~OtherApplication()
    {
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
        xcb_disconnect(m_connection); // ends the reader's wait
        m_reader.join();
    }
    // When the first key arrived, waiting at most `timeout` for it.
    std::optional<Clock::time_point> firstKey(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, timeout, [this] { return m_keyAt.has_value(); });
        return m_keyAt;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    std::thread m_reader;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Clock::time_point> m_keyAt;
};

} // namespace

// The panel chord freezes the keyboard at its press; the main thread that should let it go
// stalls inside the chord's handling. Another application still gets the next key at once.
TEST(KeyboardStall, AStalledMainThreadReleasesTheKeyboardWithinAMoment)
{
    auto handoff = std::make_shared<X11KeyboardHandoff>();
    auto watchdog = std::make_shared<X11KeyboardWatchdog>();
    std::unique_ptr<X11HotkeyService> hotkeys = X11HotkeyService::create(handoff, watchdog);
    ASSERT_TRUE(hotkeys);
    ASSERT_NO_THROW(hotkeys->registerPanelHotkey());
    OtherApplication other;

    std::optional<std::chrono::milliseconds> delivered;
    std::atomic<bool> stalled = false;
    hotkeys->setCallback([&](const HotkeyAction&) {
        stalled = true;
        // The stall: this thread does nothing for the X server until the other application has
        // its key, or two seconds have passed.
        const Clock::time_point typed = Clock::now();
        std::thread typing([] { (void)std::system("xdotool key a"); });
        if (const std::optional<Clock::time_point> arrived = other.firstKey(std::chrono::milliseconds(2000)))
            delivered = std::chrono::duration_cast<std::chrono::milliseconds>(*arrived - typed);
        typing.join();
    });
    QProcess chord;
    chord.start(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("super+alt+shift+l") });
    QElapsedTimer waited;
    waited.start();
    while (!stalled && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    chord.waitForFinished();
    ASSERT_TRUE(stalled) << "the chord never arrived";
    ASSERT_TRUE(delivered) << "the keyboard stayed frozen for the whole stall";
    std::cout << "a key typed during the stall arrived after " << delivered->count() << " ms\n";
    EXPECT_LT(delivered->count(), 250);
}
