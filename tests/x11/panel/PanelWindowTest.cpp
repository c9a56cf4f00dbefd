#include "support/FileContents.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/KeyboardProbe.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"
#include "x11/panel/KeyDeliveries.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <xcb/xcb.h>

#include <X11/keysym.h>

// The launcher panel of the real ombril process on an X11 desktop (Xvfb + openbox), driven by
// xdotool: opening on the chord and on a tap, running, Escape and focus, and keys typed at once
// after the trigger.
namespace {
using namespace x11kit;

const QByteArray urlBindings = R"([
  {"directKey": "u", "id": "site", "kind": "url", "subtitle": "", "target": "https://example.org/u", "title": "Example site", "trigger": "site"},
  {"directKey": "m", "id": "mail", "kind": "url", "subtitle": "", "target": "https://mail.example/", "title": "Mail", "trigger": "mail"},
  {"directKey": "t", "id": "terminal", "kind": "app", "subtitle": "", "target": "/usr/share/applications/debian-xterm.desktop", "title": "Terminal", "trigger": ""}
])";

// One ombril with bindings, open log, event log and synthetic modifier taps accepted, started.
class Panel : public OmbrilLauncher {
public:
    explicit Panel(const QByteArray& preferences = {})
    {
        writeBindings(urlBindings);
        if (!preferences.isEmpty())
            writePreferences(preferences);
        logOpenedUrls();
        acceptSyntheticModifiers();
        set("QUORVEL_APP_LANGUAGE", QStringLiteral("english"));
        EXPECT_TRUE(start()) << log().toStdString();
    }

    // The panel's window while it is mapped, else 0.
    quint32 window()
    {
        const QList<quint32> found = windows({ QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
            QStringLiteral("--pid"), QString::number(process().processId()), QStringLiteral("--name"),
            QStringLiteral("^Ombril$") });
        return found.isEmpty() ? 0 : found.first();
    }
    // Every mapped window of the process: the panel, and a menu popped up over it.
    qsizetype visibleWindows()
    {
        return windows({ QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                           QString::number(process().processId()) })
            .size();
    }
    bool waitShown()
    {
        return waitFor([&] { return window() != 0; });
    }
    bool waitHidden()
    {
        return waitFor([&] { return window() == 0; });
    }
};

// Another application in front, titled `title`, started with `arguments` and activated.
struct FrontApplication {
    QProcess process;
    quint32 window = 0;
    FrontApplication(const QString& program, const QStringList& arguments, const QString& title)
    {
        process.start(program, arguments);
        waitFor([&] {
            window = windowTitled(title);
            return window != 0;
        });
        EXPECT_TRUE(activate(window));
    }
    ~FrontApplication()
    {
        process.kill();
        process.waitForFinished(5000);
    }
};

// The user's work.
struct Xterm : FrontApplication {
    Xterm()
        : FrontApplication(QStringLiteral("xterm"), { QStringLiteral("-T"), QStringLiteral("previous-work") },
            QStringLiteral("previous-work"))
    {
    }
};

// An application that shows what it gets: xev, printing each key event.
struct KeyPrinter : FrontApplication {
    KeyPrinter()
        : FrontApplication(QStringLiteral("xev"),
            { QStringLiteral("-event"), QStringLiteral("keyboard"), QStringLiteral("-name"),
                QStringLiteral("front-work") },
            QStringLiteral("front-work"))
    {
    }
    // Whether xev has printed `text` in a key event so far.
    bool printed(const QByteArray& text)
    {
        m_output += process.readAllStandardOutput();
        return m_output.contains(text);
    }

private:
    QByteArray m_output;
};

const QString panelChord = QStringLiteral("super+alt+shift+l");

TEST(PanelWindow, TheChordOpensItInTheUpperThirdAndEscapeGivesTheFocusBack)
{
    Xterm previous;
    Panel panel;
    key(panelChord);
    ASSERT_TRUE(panel.waitShown()) << panel.log().toStdString();
    EXPECT_TRUE(waitFor([&] { return panel.count("panel.shown") == 1; }));
    EXPECT_TRUE(waitFor([&] { return activeWindow() == panel.window(); }));
    // 1280 × 800: centred, and its top on the screen.
    const QString geometry
        = xdotool({ QStringLiteral("getwindowgeometry"), QString::number(panel.window()) });
    EXPECT_TRUE(geometry.contains(QStringLiteral("Position: 280,0"))) << geometry.toStdString();
    EXPECT_TRUE(geometry.contains(QStringLiteral("Geometry: 720x488"))) << geometry.toStdString();

    key(QStringLiteral("Escape"));
    ASSERT_TRUE(panel.waitHidden());
    EXPECT_TRUE(waitFor([&] { return activeWindow() == previous.window; }));

    // The same window comes back.
    key(panelChord);
    ASSERT_TRUE(panel.waitShown());
    key(panelChord);
    EXPECT_TRUE(panel.waitHidden());
}

TEST(PanelWindow, ATapOfSuperOpensItAndAnotherClosesIt)
{
    Xterm previous;
    Panel panel;
    key(QStringLiteral("Super_L"));
    ASSERT_TRUE(panel.waitShown()) << panel.log().toStdString();
    key(QStringLiteral("Super_L"));
    EXPECT_TRUE(panel.waitHidden());
}

TEST(PanelWindow, ReturnRunsTheSelectionAndTheSuccessHidesThePanel)
{
    Xterm previous;
    Panel panel;
    key(panelChord);
    ASSERT_TRUE(panel.waitShown());
    key(QStringLiteral("space m a i l Return"), 0);
    ASSERT_TRUE(waitFor([&] { return panel.opened("https://mail.example/") == 1; }))
        << panel.log().toStdString();
    EXPECT_TRUE(panel.waitHidden());
    EXPECT_EQ(panel.opened("https://example.org/u"), 0);
}

TEST(PanelWindow, CtrlMPopsTheTrayMenuUpOverThePanelAndItsClosingHidesThePanel)
{
    Xterm previous;
    Panel panel;
    key(panelChord);
    ASSERT_TRUE(panel.waitShown());
    ASSERT_EQ(panel.visibleWindows(), 1);
    key(QStringLiteral("ctrl+m"));
    ASSERT_TRUE(waitFor([&] { return panel.visibleWindows() >= 2; }, 10000)) << panel.log().toStdString();
    EXPECT_NE(panel.window(), 0u);
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(panel.waitHidden());
}

TEST(PanelWindow, ClickingAnotherWindowHidesIt)
{
    Xterm previous;
    Panel panel;
    key(panelChord);
    ASSERT_TRUE(panel.waitShown());
    ASSERT_TRUE(waitFor([&] { return activeWindow() == panel.window(); }));
    xdotool({ QStringLiteral("windowactivate"), QString::number(previous.window) });
    EXPECT_TRUE(panel.waitHidden());
}

// Where a key that ran no binding went: to the application in front, to Ombril, or nowhere;
// and whether Ombril's keyboard watchdog had let the keyboard go meanwhile (its log line says
// what held the main thread up).
std::string whereTheKeyWent(
    const QList<KeyDeliveries::Delivery>& deliveries, qint64 front, qint64 ombril, bool keyboardLetGo)
{
    const auto reached = [&](qint64 pid) {
        return std::any_of(deliveries.begin(), deliveries.end(),
            [pid](const KeyDeliveries::Delivery& delivery) { return delivery.pid == pid; });
    };
    const char* where = reached(front) ? "it went to the application in front"
        : reached(ombril)              ? "it reached Ombril, which dropped it"
                                       : "it was never delivered to Ombril";
    return std::string(where)
        + (keyboardLetGo ? ", after Ombril let the keyboard go" : ", with the keyboard never let go")
        + " (presses delivered: " + describe(deliveries).toStdString() + ")";
}

TEST(PanelWindow, ABoundKeyPressedTenMillisecondsAfterTheChordRunsItsBinding)
{
    Xterm previous;
    Panel panel;
    KeyDeliveries deliveries;
    ASSERT_TRUE(deliveries.isRecording());
    constexpr int trials = 20;
    for (int trial = 1; trial <= trials; ++trial) {
        deliveries.clear();
        const qsizetype letGoBefore = panel.log().count("Quorvel keyboard let go");
        // The 10 ms between chord and key are what is under test: one xdotool run keeps them exact.
        xdotool({ QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0"), panelChord,
            QStringLiteral("sleep"), QStringLiteral("0.01"), QStringLiteral("key"), QStringLiteral("u") });
        ASSERT_TRUE(waitFor([&] { return panel.opened("https://example.org/u") == trial; }))
            << "trial " << trial << ", the u ran no binding: "
            << whereTheKeyWent(deliveries.pressesOf(XK_u), previous.process.processId(),
                   panel.process().processId(), panel.log().count("Quorvel keyboard let go") > letGoBefore)
            << "\nThe server's timeline of the trial:\n"
            << deliveries.timeline().toStdString() << "\n"
            << panel.log().toStdString();
        ASSERT_TRUE(panel.waitHidden());
        ASSERT_TRUE(activate(previous.window));
    }
}

// Waits until the clipboard holds `expected`; `copied` is what it held last.
bool clipboardBecomes(const QString& expected, QString& copied)
{
    return waitFor([&] {
        copied = QString::fromUtf8(runTool(QStringLiteral("xclip"),
            { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") })
                                       .output);
        return copied == expected;
    });
}

TEST(PanelWindow, CharactersTypedRightAfterTheSearchChordReachTheFieldInOrder)
{
    Xterm previous;
    Panel panel(R"({"QuorvelSpotlightStylePanelHotkey": true})");
    constexpr int trials = 10;
    for (int trial = 1; trial <= trials; ++trial) {
        QProcess::execute(QStringLiteral("sh"),
            { QStringLiteral("-c"), QStringLiteral("printf '' | xclip -selection clipboard") });
        // Typed 10 ms after the chord, while the panel is still mapping: the timing is under test.
        xdotool({ QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0"),
            QStringLiteral("ctrl+space"), QStringLiteral("sleep"), QStringLiteral("0.01"),
            QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("1"),
            QStringLiteral("12*3+%1").arg(trial) });
        ASSERT_TRUE(panel.waitShown()) << panel.log().toStdString();
        key(QStringLiteral("Return"));
        const QString expected = QString::number(36 + trial);
        QString copied;
        EXPECT_TRUE(clipboardBecomes(expected, copied)) << "trial " << trial << ": " << copied.toStdString();
        ASSERT_TRUE(panel.waitHidden());
    }
}

TEST(PanelWindow, AnOperatorCarriesOnFromANumberCopiedJustBefore)
{
    Xterm previous;
    Panel panel(R"({"QuorvelSpotlightStylePanelHotkey": true})");
    QProcess::execute(QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("printf '1,040' | xclip -selection clipboard") });
    // The history records the copy within its poll; it is fresh from then on.
    ASSERT_TRUE(waitFor(
        [&] {
            return fileContents(panel.file(QStringLiteral("bindings/clipboard-history.json")))
                .contains("\"1,040\"");
        },
        10000));
    key(QStringLiteral("ctrl+space"));
    ASSERT_TRUE(panel.waitShown()) << panel.log().toStdString();
    type(QStringLiteral("+2"));
    key(QStringLiteral("Return"));
    QString copied;
    // The answer is copied as shown.
    EXPECT_TRUE(clipboardBecomes(QStringLiteral("1,042"), copied)) << copied.toStdString();
}

// How long the keyboard stays held after ombril is stopped, in milliseconds; -1 when it is still
// held after two seconds.
qint64 millisecondsUntilTheKeyboardIsFree()
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 2000) {
        if (keyboardIsFree())
            return elapsed.elapsed();
        QThread::msleep(5);
    }
    return -1;
}

// The chord toggles the panel: its visibility turns within the wait.
bool theChordTogglesThePanel(Panel& panel)
{
    const bool wasShown = panel.window() != 0;
    key(panelChord);
    return waitFor([&] { return (panel.window() != 0) != wasShown; });
}

// The guard process ombril started, found among its children by name.
QList<qint64> keyboardGuards(qint64 ombril)
{
    QList<qint64> guards;
    const QList<QByteArray> children
        = runTool(QStringLiteral("pgrep"), { QStringLiteral("-P"), QString::number(ombril) })
              .output.split('\n');
    for (const QByteArray& child : children) {
        QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(child.trimmed())));
        if (!child.trimmed().isEmpty() && name.open(QIODevice::ReadOnly)
            && name.readAll().startsWith("ombril-keyboard"))
            guards.append(child.trimmed().toLongLong());
    }
    return guards;
}

// The wake-ups so far of every thread of a process: the context switches it made.
qint64 wakeUps(qint64 pid)
{
    qint64 switches = 0;
    for (const QString& task :
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(task));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.contains("ctxt_switches:"))
                switches += line.split(':').last().trimmed().toLongLong();
        }
    }
    return switches;
}

// Whether another client may take the panel chord: ombril no longer holds it.
bool panelChordIsFree()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint16_t modifiers = XCB_MOD_MASK_4 | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT;
    xcb_generic_error_t* error = xcb_request_check(connection,
        xcb_grab_key_checked(connection, 1, root, modifiers, 46, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool isFree = error == nullptr;
    std::free(error);
    xcb_ungrab_key(connection, 46, root, modifiers);
    xcb_disconnect(connection);
    return isFree;
}

// The guard sleeps while nobody types; stopped, ombril gives its chords up at the first key
// pressed, so that the chord's own key, pressed after its modifiers, reaches the application
// in front.
TEST(PanelWindow, WhileStoppedItsChordReachesTheApplicationInFrontAndItsGuardSleepsBefore)
{
    KeyPrinter front;
    Panel panel;
    const pid_t pid = static_cast<pid_t>(panel.process().processId());
    const QList<qint64> guards = keyboardGuards(pid);
    ASSERT_EQ(guards.size(), 1);
    const auto guardSleeps = [&] {
        const qint64 before = wakeUps(guards.first());
        return holdsFor([&] { return wakeUps(guards.first()) == before; }, 1000);
    };
    EXPECT_TRUE(waitFor(guardSleeps, 5000)) << "the guard keeps waking up";

    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    xdotool({ QStringLiteral("keydown"), QStringLiteral("super+alt+shift") });
    EXPECT_TRUE(waitFor(panelChordIsFree, 2000));
    key(QStringLiteral("l"));
    xdotool({ QStringLiteral("keyup"), QStringLiteral("super+alt+shift") });
    // Super, Alt and Shift held: the state of Mod4, Mod1 and Shift.
    EXPECT_TRUE(waitFor([&] { return front.printed("state 0x49, keycode 46 "); }));
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_TRUE(theChordTogglesThePanel(panel)) << panel.log().toStdString();
}

TEST(PanelWindow, StoppedRightAfterTheChordItLetsTheKeyboardGoAndItsChordsWorkOnceItRunsAgain)
{
    Xterm previous;
    Panel panel;
    const pid_t pid = static_cast<pid_t>(panel.process().processId());
    ASSERT_EQ(keyboardGuards(pid).size(), 1);
    key(panelChord);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    const qint64 heldFor = millisecondsUntilTheKeyboardIsFree();
    std::cout << "keyboard free " << heldFor << " ms after the stop" << std::endl;
    // At once: the guard watches the panel's hold; the rest is room for a busy machine.
    EXPECT_GE(heldFor, 0);
    EXPECT_LT(heldFor, 600);
    // A chord pressed while it is still stopped freezes nothing either.
    key(panelChord);
    EXPECT_GE(millisecondsUntilTheKeyboardIsFree(), 0);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);

    // Whatever the first chord did before the stop settles (the panel stays as it is for half a
    // second); then the chords are served again.
    EXPECT_TRUE(waitFor([&] {
        const bool shown = panel.window() != 0;
        return holdsFor([&] { return (panel.window() != 0) == shown; }, 500);
    }));
    EXPECT_TRUE(theChordTogglesThePanel(panel)) << panel.log().toStdString();
    EXPECT_TRUE(theChordTogglesThePanel(panel));
    // The guard goes with ombril.
    const QList<qint64> guards = keyboardGuards(pid);
    ASSERT_EQ(guards.size(), 1);
    panel.stop();
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(QStringLiteral("/proc/%1/comm").arg(guards.first())); }));
}

} // namespace
