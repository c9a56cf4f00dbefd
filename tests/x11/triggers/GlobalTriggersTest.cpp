#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <xcb/xcb.h>

// Global chords, taps and double taps of the real ombril process on an X11 desktop, driven by
// xdotool (XTEST keys, accepted as physical through QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS).
namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <typename Condition> bool eventually(Condition condition, int timeoutMs = 10000)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

void xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(process.waitForFinished(10000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// One ombril process with its own data folder, event log and open log; its standard error
// (the system log lines) is collected as it runs.
class Launcher {
public:
    explicit Launcher(const QByteArray& bindingsJson = {}, bool acceptSyntheticModifiers = true)
    {
        const QString bindings = m_root.filePath(QStringLiteral("bindings"));
        QDir().mkpath(bindings);
        if (!bindingsJson.isEmpty()) {
            QFile file(bindings + QStringLiteral("/bindings.json"));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bindingsJson);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const auto put = [&](const char* name, const QString& value) { environment.insert(QString::fromLatin1(name), value); };
        put("HOME", m_root.filePath(QStringLiteral("home")));
        put("XDG_CONFIG_HOME", m_root.filePath(QStringLiteral("config")));
        put("XDG_DATA_HOME", m_root.filePath(QStringLiteral("data")));
        put("QUORVEL_BINDINGS_DIR", bindings);
        put("QUORVEL_APP_DELEGATE_READY_FILE", path("ready"));
        put("QUORVEL_EVENT_LOG", path("events.log"));
        put("QUORVEL_OPEN_LOG", path("open.log"));
        put("QUORVEL_DISABLE_UPDATER", QStringLiteral("1"));
        if (acceptSyntheticModifiers)
            put("QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS", QStringLiteral("1"));
        else
            environment.remove(QStringLiteral("QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS"));
        m_process.setProcessEnvironment(environment);
        QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] { m_log += m_process.readAllStandardError(); });
        m_process.start(QStringLiteral(QUORVEL_EXECUTABLE), {});
        EXPECT_TRUE(m_process.waitForStarted());
        EXPECT_TRUE(eventually([&] { return QFileInfo::exists(path("ready")); }));
    }

    ~Launcher()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }

    QString path(const char* name) const { return m_root.filePath(QString::fromLatin1(name)); }
    QByteArray log()
    {
        m_process.waitForReadyRead(0);
        m_log += m_process.readAllStandardError();
        return m_log;
    }
    // Lines of the event log that start with `event`.
    QList<QByteArray> events(const char* event) const
    {
        QList<QByteArray> found;
        for (const QByteArray& line : contents(path("events.log")).split('\n')) {
            if (line.startsWith(QByteArray(QByteArray(event) + ' ')))
                found.append(line);
        }
        return found;
    }
    qsizetype panelRequests() const { return events("openPanel.requested").size(); }
    bool waitForPanelRequests(qsizetype count) { return eventually([&] { return panelRequests() >= count; }); }
    // How often the binding ran: its URL in the open log, or, while this build runs no
    // actions yet, the log line saying so.
    qsizetype runsOf(const QByteArray& url)
    {
        qsizetype opened = 0;
        for (const QByteArray& line : contents(path("open.log")).split('\n'))
            opened += line.startsWith(url) ? 1 : 0;
        return opened;
    }

private:
    QTemporaryDir m_root;
    QProcess m_process;
    QByteArray m_log;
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
    xdotool({QStringLiteral("key"), QStringLiteral("super+alt+shift+l")});
    ASSERT_TRUE(ombril.waitForPanelRequests(1)) << ombril.log().toStdString();

    // Caps Lock and Num Lock on: the chord still fires.
    xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock"), QStringLiteral("Num_Lock")});
    xdotool({QStringLiteral("key"), QStringLiteral("super+alt+shift+l")});
    EXPECT_TRUE(ombril.waitForPanelRequests(2));
    xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock"), QStringLiteral("Num_Lock")});

    // Held for a second: one request however long the key repeats.
    xdotool({QStringLiteral("keydown"), QStringLiteral("super+alt+shift+l"), QStringLiteral("sleep"), QStringLiteral("1"),
             QStringLiteral("keyup"), QStringLiteral("super+alt+shift+l")});
    xdotool({QStringLiteral("key"), QStringLiteral("super+alt+shift+l")});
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
        xdotool({QStringLiteral("key"), QStringLiteral("super+alt+shift+l")});
        if (eventually([&] { return ombril.panelRequests() >= press + 1; }, 3000))
            continue;
        ++lost;
        std::cout << "press " << press << " led to no request; chords seen: " << ombril.events("hotkey.received").size()
                  << "\n" << ombril.log().right(2000).toStdString() << "\n";
        xdotool({QStringLiteral("key"), QStringLiteral("super+alt+shift+l")});
        ASSERT_TRUE(ombril.waitForPanelRequests(press + 1));
    }
    EXPECT_LE(lost, 1);
    ASSERT_TRUE(eventually([&] { return ombril.events("hotkey.received").size() >= presses; }));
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
            std::cout << start << " to openPanel.requested over " << count << " presses: median " << millis[count / 2]
                      << " ms, p95 " << millis[count * 95 / 100] << " ms, max " << millis.back() << " ms\n";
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
    for (const int locks : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2}) {
        xcb_generic_error_t* error = xcb_request_check(
            other, xcb_grab_key_checked(other, 1, root, uint16_t(XCB_MOD_MASK_4 | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT | locks), 46,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        ASSERT_EQ(error, nullptr);
    }

    Launcher ombril;
    EXPECT_TRUE(eventually([&] {
        return ombril.log().contains("Quorvel hotkey registration failed: Could not register one Quorvel shortcut.");
    })) << ombril.log().toStdString();
    // The holder keeps the chord: pressing it asks ombril for nothing; a tap still works.
    xdotool({QStringLiteral("key"), QStringLiteral("super+alt+shift+l")});
    xdotool({QStringLiteral("key"), QStringLiteral("Super_L")});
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
    xdotool({QStringLiteral("key"), QStringLiteral("Super_L")});
    ASSERT_TRUE(ombril.waitForPanelRequests(1)) << ombril.log().toStdString();

    // Each spoiled tap is followed by a lone one: exactly one more request each time.
    xdotool({QStringLiteral("keydown"), QStringLiteral("Super_L"), QStringLiteral("key"), QStringLiteral("period"),
             QStringLiteral("keyup"), QStringLiteral("Super_L")});
    xdotool({QStringLiteral("key"), QStringLiteral("Super_R")});
    ASSERT_TRUE(ombril.waitForPanelRequests(2));
    xdotool({QStringLiteral("keydown"), QStringLiteral("Super_L"), QStringLiteral("click"), QStringLiteral("1"),
             QStringLiteral("keyup"), QStringLiteral("Super_L")});
    xdotool({QStringLiteral("key"), QStringLiteral("Super_L")});
    ASSERT_TRUE(ombril.waitForPanelRequests(3));
    // Another client holds the keyboard (a menu, a locker): the tap opens nothing.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    // The panel that just opened holds the keyboard itself until the window manager has
    // focused it, a few milliseconds.
    ASSERT_TRUE(eventually([&] {
        xcb_grab_keyboard_reply_t* grab = xcb_grab_keyboard_reply(
            other, xcb_grab_keyboard(other, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
        const bool grabbed = grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(grab);
        return grabbed;
    }));
    xdotool({QStringLiteral("key"), QStringLiteral("Super_L")});
    // The grab is a state that must outlast the tap's resolution, not work to wait for.
    QThread::msleep(300);
    xcb_ungrab_keyboard(other, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    xcb_disconnect(other);
    xdotool({QStringLiteral("key"), QStringLiteral("Super_L")});
    ASSERT_TRUE(ombril.waitForPanelRequests(4));
    // Held past the tap time.
    xdotool({QStringLiteral("keydown"), QStringLiteral("Super_L"), QStringLiteral("sleep"), QStringLiteral("0.5"),
             QStringLiteral("keyup"), QStringLiteral("Super_L")});
    xdotool({QStringLiteral("key"), QStringLiteral("Super_L")});
    ASSERT_TRUE(ombril.waitForPanelRequests(5));
    EXPECT_EQ(ombril.panelRequests(), 5);
}

TEST(GlobalTriggers, ModifierKeysAnotherProgramInjectsTapWithoutTheTestHook)
{
    // A remote desktop or a shared keyboard types through the same synthetic device as xdotool;
    // only the keys ombril injects itself are left out of its gestures.
    Launcher ombril({}, false);
    xdotool({QStringLiteral("key"), QStringLiteral("Super_L")});
    EXPECT_TRUE(ombril.waitForPanelRequests(1));
}

TEST(GlobalTriggers, SuperKeyRunsItsBindingOnceAndADoubleTapRunsItOnce)
{
    Launcher ombril(urlBinding);
    xdotool({QStringLiteral("key"), QStringLiteral("super+g")});
    ASSERT_TRUE(eventually([&] { return ombril.runsOf(siteURL) == 1; })) << ombril.log().toStdString();

    // A layout that types other letters: the key at the position of G still runs it.
    QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("ru")});
    xdotool({QStringLiteral("key"), QStringLiteral("super+Cyrillic_pe")});
    QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("us")});
    ASSERT_TRUE(eventually([&] { return ombril.runsOf(siteURL) == 2; })) << ombril.log().toStdString();

    xdotool({QStringLiteral("key"), QStringLiteral("Control_L"), QStringLiteral("sleep"), QStringLiteral("0.1"),
             QStringLiteral("key"), QStringLiteral("Control_L")});
    ASSERT_TRUE(eventually([&] { return ombril.runsOf(siteURL) == 3; })) << ombril.log().toStdString();
    // The panel chord, handled after the double tap's events, proves nothing more ran meanwhile.
    xdotool({QStringLiteral("key"), QStringLiteral("super+alt+shift+l")});
    ASSERT_TRUE(ombril.waitForPanelRequests(1));
    EXPECT_EQ(ombril.runsOf(siteURL), 3);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/pwned")));
}
