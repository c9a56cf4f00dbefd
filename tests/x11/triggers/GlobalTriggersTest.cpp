#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <xcb/xcb.h>

// Global chords, taps and double taps of the real ombril process on an X11 desktop, driven by
// xdotool (XTEST keys, accepted as physical through QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS).
namespace {
using namespace x11kit;

// One started ombril with its open log.
class Launcher : public OmbrilLauncher {
public:
    explicit Launcher(const QByteArray& bindingsJson = {}, bool acceptsSyntheticModifiers = true)
    {
        if (!bindingsJson.isEmpty())
            writeBindings(bindingsJson);
        logOpenedUrls();
        if (acceptsSyntheticModifiers)
            acceptSyntheticModifiers();
        EXPECT_TRUE(start()) << log().toStdString();
    }

    qsizetype panelRequests() const { return count("openPanel.requested"); }
    bool waitForPanelRequests(qsizetype count) { return waitForEvents("openPanel.requested", count); }
};

const QByteArray urlBinding = R"([
  {"directKey": "g", "doubleTapModifier": "command", "globalTrigger": true, "id": "site",
   "kind": "url", "subtitle": "", "target": "https://example.org/?q=$(touch$IFS/tmp/pwned);x", "title": "Site", "trigger": ""}
])";
const QByteArray siteURL = "https://example.org/";

} // namespace

TEST(GlobalTriggers, PanelChordRequestsThePanelOncePerPressWhateverTheLocks)
{
    Launcher ombril;
    key(QStringLiteral("super+alt+shift+l"));
    ASSERT_TRUE(ombril.waitForPanelRequests(1)) << ombril.log().toStdString();

    // Caps Lock and Num Lock on: the chord still fires.
    key(QStringLiteral("Caps_Lock Num_Lock"));
    key(QStringLiteral("super+alt+shift+l"));
    EXPECT_TRUE(ombril.waitForPanelRequests(2));
    key(QStringLiteral("Caps_Lock Num_Lock"));

    // Held for a second (the hold is under test): one request however long the key repeats.
    xdotool({ QStringLiteral("keydown"), QStringLiteral("super+alt+shift+l"), QStringLiteral("sleep"),
        QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("super+alt+shift+l") });
    key(QStringLiteral("super+alt+shift+l"));
    ASSERT_TRUE(ombril.waitForPanelRequests(4));
    EXPECT_EQ(ombril.panelRequests(), 4);
}

TEST(GlobalTriggers, ChordReadToDispatchLatencyOverFiftyPresses)
{
    Launcher ombril;
    constexpr int presses = 50;
    // On a starved two-core machine one synthetic press in a long run has gone missing before
    // it reached the server's grabs; one such loss is tolerated (and shown), a second is a fault.
    int lost = 0;
    for (int press = 0; press < presses; ++press) {
        key(QStringLiteral("super+alt+shift+l"));
        if (waitFor([&] { return ombril.panelRequests() >= press + 1; }, 3000))
            continue;
        ++lost;
        std::cout << "press " << press
                  << " led to no request; chords seen: " << ombril.events("hotkey.received").size() << "\n"
                  << ombril.log().right(2000).toStdString() << "\n";
        key(QStringLiteral("super+alt+shift+l"));
        ASSERT_TRUE(ombril.waitForPanelRequests(press + 1));
    }
    EXPECT_LE(lost, 1);
    ASSERT_TRUE(waitFor([&] { return ombril.events("hotkey.received").size() >= presses; }));
    const QList<QByteArray> requested = ombril.events("openPanel.requested");
    const auto timeOf = [](const QByteArray& line) { return line.split(' ').at(1).toDouble(); };
    // Milliseconds from each request's latest start event to the request, sorted.
    const auto latencies = [&](const char* start) {
        const QList<QByteArray> starts = ombril.events(start);
        std::vector<double> millis;
        for (const QByteArray& request : requested) {
            const double dispatched = timeOf(request);
            std::optional<double> started;
            for (const QByteArray& line : starts) {
                if (timeOf(line) <= dispatched)
                    started = timeOf(line);
            }
            if (started)
                millis.push_back((dispatched - *started) / 1e6);
        }
        std::sort(millis.begin(), millis.end());
        const size_t count = millis.size();
        if (count > 0)
            std::cout << start << " to openPanel.requested over " << count << " presses: median "
                      << millis[count / 2] << " ms, p95 " << millis[count * 95 / 100] << " ms, max "
                      << millis.back() << " ms\n";
        return millis;
    };
    EXPECT_GE(latencies("hotkey.received").size(), size_t(presses));
    // The server's clock counts whole (possibly coarse) milliseconds: an upper bound, not exact.
    (void)latencies("hotkey.serverTime");
}

TEST(GlobalTriggers, AChordAnotherClientHoldsIsReportedRefused)
{
    // This process takes Super+Alt+Shift+L first, with every lock combination ombril would use.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    for (const int locks :
        { 0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 }) {
        xcb_generic_error_t* error = xcb_request_check(other,
            xcb_grab_key_checked(other, 1, root,
                uint16_t(XCB_MOD_MASK_4 | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT | locks), 46,
                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        ASSERT_EQ(error, nullptr);
    }

    Launcher ombril;
    EXPECT_TRUE(waitFor([&] {
        return ombril.log().contains(
            "Quorvel hotkey registration failed: Could not register one Quorvel shortcut.");
    })) << ombril.log().toStdString();
    // The holder keeps the chord: pressing it asks ombril for nothing; a tap still works.
    key(QStringLiteral("super+alt+shift+l"));
    key(QStringLiteral("Super_L"));
    ASSERT_TRUE(ombril.waitForPanelRequests(1));
    EXPECT_EQ(ombril.panelRequests(), 1);
    // Released in order before the next test's ombril grabs, not whenever the server handles
    // the disconnection.
    xcb_ungrab_key(other, XCB_GRAB_ANY, root, XCB_MOD_MASK_ANY);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    xcb_disconnect(other);
}

TEST(GlobalTriggers, ALoneTapRequestsThePanelButATapWithAKeyOrAClickDoesNot)
{
    Launcher ombril;
    key(QStringLiteral("Super_L"));
    ASSERT_TRUE(ombril.waitForPanelRequests(1)) << ombril.log().toStdString();

    // Each spoiled tap is followed by a lone one: exactly one more request each time.
    xdotool({ QStringLiteral("keydown"), QStringLiteral("Super_L"), QStringLiteral("key"),
        QStringLiteral("period"), QStringLiteral("keyup"), QStringLiteral("Super_L") });
    key(QStringLiteral("Super_R"));
    ASSERT_TRUE(ombril.waitForPanelRequests(2));
    xdotool({ QStringLiteral("keydown"), QStringLiteral("Super_L"), QStringLiteral("click"),
        QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("Super_L") });
    key(QStringLiteral("Super_L"));
    ASSERT_TRUE(ombril.waitForPanelRequests(3));
    // Another client holds the keyboard (a menu, a locker): the tap opens nothing.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    // The panel that just opened holds the keyboard itself until the window manager has
    // focused it, a few milliseconds.
    ASSERT_TRUE(waitFor([&] {
        xcb_grab_keyboard_reply_t* grab = xcb_grab_keyboard_reply(other,
            xcb_grab_keyboard(other, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        const bool grabbed = grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(grab);
        return grabbed;
    }));
    key(QStringLiteral("Super_L"));
    // The grab is a state that must outlast the tap's resolution (no work to wait for): nothing
    // is requested meanwhile.
    EXPECT_TRUE(holdsFor([&] { return ombril.panelRequests() == 3; }, 300));
    xcb_ungrab_keyboard(other, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    xcb_disconnect(other);
    key(QStringLiteral("Super_L"));
    ASSERT_TRUE(ombril.waitForPanelRequests(4));
    // Held past the tap time: the hold is what is under test.
    xdotool({ QStringLiteral("keydown"), QStringLiteral("Super_L"), QStringLiteral("sleep"),
        QStringLiteral("0.5"), QStringLiteral("keyup"), QStringLiteral("Super_L") });
    key(QStringLiteral("Super_L"));
    ASSERT_TRUE(ombril.waitForPanelRequests(5));
    EXPECT_EQ(ombril.panelRequests(), 5);
}

TEST(GlobalTriggers, ModifierKeysAnotherProgramInjectsTapWithoutTheTestHook)
{
    // A remote desktop or a shared keyboard types through the same synthetic device as xdotool;
    // only the keys ombril injects itself are left out of its gestures.
    Launcher ombril({}, false);
    key(QStringLiteral("Super_L"));
    EXPECT_TRUE(ombril.waitForPanelRequests(1));
}

TEST(GlobalTriggers, SuperKeyRunsItsBindingOnceAndADoubleTapRunsItOnce)
{
    Launcher ombril(urlBinding);
    key(QStringLiteral("super+g"));
    ASSERT_TRUE(waitFor([&] { return ombril.opened(siteURL) == 1; })) << ombril.log().toStdString();

    // A layout that types other letters: the key at the position of G still runs it.
    ASSERT_EQ(runTool(QStringLiteral("setxkbmap"), { QStringLiteral("ru") }).exitCode, 0);
    key(QStringLiteral("super+Cyrillic_pe"));
    ASSERT_EQ(runTool(QStringLiteral("setxkbmap"), { QStringLiteral("us") }).exitCode, 0);
    ASSERT_TRUE(waitFor([&] { return ombril.opened(siteURL) == 2; })) << ombril.log().toStdString();

    // Two taps 100 ms apart, inside the double-tap window: the spacing is under test.
    xdotool({ QStringLiteral("key"), QStringLiteral("Control_L"), QStringLiteral("sleep"),
        QStringLiteral("0.1"), QStringLiteral("key"), QStringLiteral("Control_L") });
    ASSERT_TRUE(waitFor([&] { return ombril.opened(siteURL) == 3; })) << ombril.log().toStdString();
    // The panel chord, handled after the double tap's events, proves nothing more ran meanwhile.
    key(QStringLiteral("super+alt+shift+l"));
    ASSERT_TRUE(ombril.waitForPanelRequests(1));
    EXPECT_EQ(ombril.opened(siteURL), 3);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/pwned")));
}
