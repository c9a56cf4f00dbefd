#include "support/OmbrilProcess.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <xcb/xcb.h>

// The launcher panel of the real ombril process on an X11 desktop (Xvfb + openbox), driven by
// xdotool: opening on the chord and on a tap, running, Escape and focus, keys typed at once
// after the trigger, and screenshots of both modes in both languages.
namespace {

using ombriltest::readFile;
using ombriltest::waitUntil;

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString keys(const QString& sequence)
{
    return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")} + sequence.split(QLatin1Char(' ')));
}

const QByteArray urlBindings = R"([
  {"directKey": "u", "id": "site", "kind": "url", "subtitle": "", "target": "https://example.org/u", "title": "Example site", "trigger": "site"},
  {"directKey": "m", "id": "mail", "kind": "url", "subtitle": "", "target": "https://mail.example/", "title": "Mail", "trigger": "mail"},
  {"directKey": "t", "id": "terminal", "kind": "app", "subtitle": "", "target": "/usr/share/applications/debian-xterm.desktop", "title": "Terminal", "trigger": ""}
])";

// The ready file comes just before the global chords are grabbed: the panel chord is ombril's
// once another client can no longer grab it.
bool panelChordIsTaken()
{
    xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(probe)).data->root;
    const uint16_t superAltShift = XCB_MOD_MASK_4 | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT;
    constexpr uint8_t keyL = 46;
    xcb_generic_error_t* error = xcb_request_check(
        probe, xcb_grab_key_checked(probe, 1, root, superAltShift, keyL, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool taken = error != nullptr;
    std::free(error);
    // The server handles a disconnection when it gets to it; on a busy machine ombril's own
    // grab could come first and be refused. Releasing in order, confirmed by a round trip, cannot.
    xcb_ungrab_key(probe, keyL, root, superAltShift);
    std::free(xcb_get_input_focus_reply(probe, xcb_get_input_focus(probe), nullptr));
    xcb_disconnect(probe);
    return taken;
}

// One ombril with bindings, open log, event log and synthetic modifier taps accepted.
class Panel {
public:
    explicit Panel(const QByteArray& bindings = urlBindings, const QString& language = QStringLiteral("english"),
                   const QByteArray& preferences = {})
    {
        QDir().mkpath(m_ombril.root.filePath(QStringLiteral("bindings")));
        QFile file(m_ombril.root.filePath(QStringLiteral("bindings/bindings.json")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bindings);
        file.close();
        if (!preferences.isEmpty()) {
            QDir().mkpath(m_ombril.root.filePath(QStringLiteral("config/Quorvel")));
            QFile prefs(m_ombril.root.filePath(QStringLiteral("config/Quorvel/preferences.json")));
            EXPECT_TRUE(prefs.open(QIODevice::WriteOnly));
            prefs.write(preferences);
        }
        m_ombril.environment.insert(QStringLiteral("QUORVEL_EVENT_LOG"), path("events.log"));
        m_ombril.environment.insert(QStringLiteral("QUORVEL_OPEN_LOG"), path("open.log"));
        m_ombril.environment.insert(QStringLiteral("QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS"), QStringLiteral("1"));
        m_ombril.environment.insert(QStringLiteral("QUORVEL_APP_LANGUAGE"), language);
        // The probe holds the chord for a moment whenever it is free; should ombril register it
        // just then, its grab is refused (and logged), so it is started again.
        bool registered = false;
        for (int attempt = 0; attempt < 3 && !registered; ++attempt) {
            if (attempt > 0)
                stop();
            m_log.clear();
            m_ombril.start(m_process);
            const auto refused = [&] { return log().contains("hotkey registration failed"); };
            registered = waitUntil([&] { return refused() || panelChordIsTaken(); }) && !refused();
        }
        EXPECT_TRUE(registered) << m_log.toStdString();
    }
    ~Panel() { stop(); }

    QString path(const char* name) const { return m_ombril.root.filePath(QString::fromLatin1(name)); }
    qsizetype count(const char* event) const
    {
        qsizetype found = 0;
        for (const QByteArray& line : readFile(path("events.log")).split('\n'))
            found += line.startsWith(QByteArray(QByteArray(event) + ' ')) ? 1 : 0;
        return found;
    }
    qsizetype opened(const QByteArray& url) const
    {
        qsizetype found = 0;
        for (const QByteArray& line : readFile(path("open.log")).split('\n'))
            found += line == url ? 1 : 0;
        return found;
    }
    // The panel's window while it is mapped, else 0.
    quint32 window() const
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                        QString::number(m_process.processId()), QStringLiteral("--name"), QStringLiteral("^Quorvel$")})
            .section(QLatin1Char('\n'), 0, 0)
            .toUInt();
    }
    // Every mapped window of the process: the panel, and a menu popped up over it.
    int visibleWindows() const
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--pid"), QString::number(m_process.processId())})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .size();
    }
    bool waitShown() { return waitUntil([&] { return window() != 0; }, 10000); }
    bool waitHidden() { return waitUntil([&] { return window() == 0; }, 10000); }
    QByteArray log()
    {
        m_log += m_process.readAllStandardError();
        return m_log;
    }

private:
    ombriltest::Ombril m_ombril;
    QProcess m_process;
    QByteArray m_log;

    void stop()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
};

quint32 activeWindow() { return xdotool({QStringLiteral("getactivewindow")}).toUInt(); }

// Another application in front, as the user's work.
struct Xterm {
    QProcess process;
    quint32 window = 0;
    Xterm()
    {
        process.start(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("previous-work")});
        waitUntil([&] {
            window = xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^previous-work$")})
                         .section(QLatin1Char('\n'), 0, 0)
                         .toUInt();
            return window != 0;
        });
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
        waitUntil([&] { return activeWindow() == window; });
    }
    ~Xterm()
    {
        process.kill();
        process.waitForFinished(5000);
    }
};

const QString panelChord = QStringLiteral("super+alt+shift+l");

TEST(PanelWindow, TheChordOpensItInTheUpperThirdAndEscapeGivesTheFocusBack)
{
    Xterm previous;
    Panel panel;
    keys(panelChord);
    ASSERT_TRUE(panel.waitShown()) << panel.log().toStdString();
    EXPECT_TRUE(waitUntil([&] { return panel.count("panel.shown") == 1; }));
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == panel.window(); }));
    // 1280 × 800: centred, and its top on the screen.
    const QString geometry = xdotool({QStringLiteral("getwindowgeometry"), QString::number(panel.window())});
    EXPECT_TRUE(geometry.contains(QStringLiteral("Position: 280,0"))) << geometry.toStdString();
    EXPECT_TRUE(geometry.contains(QStringLiteral("Geometry: 720x488"))) << geometry.toStdString();

    keys(QStringLiteral("Escape"));
    ASSERT_TRUE(panel.waitHidden());
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == previous.window; }));

    // The same window comes back.
    keys(panelChord);
    ASSERT_TRUE(panel.waitShown());
    keys(panelChord);
    EXPECT_TRUE(panel.waitHidden());
}

TEST(PanelWindow, ATapOfSuperOpensItAndAnotherClosesIt)
{
    Xterm previous;
    Panel panel;
    keys(QStringLiteral("Super_L"));
    ASSERT_TRUE(panel.waitShown()) << panel.log().toStdString();
    keys(QStringLiteral("Super_L"));
    EXPECT_TRUE(panel.waitHidden());
}

TEST(PanelWindow, ReturnRunsTheSelectionAndTheSuccessHidesThePanel)
{
    Xterm previous;
    Panel panel;
    keys(panelChord);
    ASSERT_TRUE(panel.waitShown());
    keys(QStringLiteral("space m a i l Return"));
    ASSERT_TRUE(waitUntil([&] { return panel.opened("https://mail.example/") == 1; })) << panel.log().toStdString();
    EXPECT_TRUE(panel.waitHidden());
    EXPECT_EQ(panel.opened("https://example.org/u"), 0);
}

TEST(PanelWindow, CtrlMPopsTheTrayMenuUpOverThePanelAndItsClosingHidesThePanel)
{
    Xterm previous;
    Panel panel;
    keys(panelChord);
    ASSERT_TRUE(panel.waitShown());
    ASSERT_EQ(panel.visibleWindows(), 1);
    keys(QStringLiteral("ctrl+m"));
    ASSERT_TRUE(waitUntil([&] { return panel.visibleWindows() >= 2; }, 10000)) << panel.log().toStdString();
    EXPECT_NE(panel.window(), 0u);
    keys(QStringLiteral("Escape"));
    EXPECT_TRUE(panel.waitHidden());
}

TEST(PanelWindow, ClickingAnotherWindowHidesIt)
{
    Xterm previous;
    Panel panel;
    keys(panelChord);
    ASSERT_TRUE(panel.waitShown());
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == panel.window(); }));
    xdotool({QStringLiteral("windowactivate"), QString::number(previous.window)});
    EXPECT_TRUE(panel.waitHidden());
}

TEST(PanelWindow, ABoundKeyPressedTenMillisecondsAfterTheChordRunsItsBinding)
{
    Xterm previous;
    Panel panel;
    constexpr int trials = 20;
    for (int trial = 1; trial <= trials; ++trial) {
        xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0"), panelChord, QStringLiteral("sleep"),
                 QStringLiteral("0.01"), QStringLiteral("key"), QStringLiteral("u")});
        ASSERT_TRUE(waitUntil([&] { return panel.opened("https://example.org/u") == trial; }))
            << "trial " << trial << " " << panel.log().toStdString();
        ASSERT_TRUE(panel.waitHidden());
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(previous.window)});
    }
}

// Waits until the clipboard holds `expected`; `copied` is what it held last.
bool clipboardBecomes(const QString& expected, QString& copied)
{
    return waitUntil([&] {
        QProcess clip;
        clip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
        clip.waitForFinished(3000);
        copied = QString::fromUtf8(clip.readAllStandardOutput());
        return copied == expected;
    });
}

TEST(PanelWindow, CharactersTypedRightAfterTheSearchChordReachTheFieldInOrder)
{
    Xterm previous;
    Panel panel(urlBindings, QStringLiteral("english"), R"({"QuorvelSpotlightStylePanelHotkey": true})");
    constexpr int trials = 10;
    for (int trial = 1; trial <= trials; ++trial) {
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf '' | xclip -selection clipboard")});
        xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("ctrl+space"),
                 QStringLiteral("sleep"), QStringLiteral("0.01"), QStringLiteral("type"), QStringLiteral("--delay"),
                 QStringLiteral("1"), QStringLiteral("12*3+%1").arg(trial)});
        ASSERT_TRUE(panel.waitShown()) << panel.log().toStdString();
        keys(QStringLiteral("Return"));
        const QString expected = QString::number(36 + trial);
        QString copied;
        EXPECT_TRUE(clipboardBecomes(expected, copied)) << "trial " << trial << ": " << copied.toStdString();
        ASSERT_TRUE(panel.waitHidden());
    }
}

TEST(PanelWindow, AnOperatorCarriesOnFromANumberCopiedJustBefore)
{
    Xterm previous;
    Panel panel(urlBindings, QStringLiteral("english"), R"({"QuorvelSpotlightStylePanelHotkey": true})");
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf '1,040' | xclip -selection clipboard")});
    // The history records the copy within its poll; it is fresh from then on.
    ASSERT_TRUE(waitUntil([&] { return readFile(panel.path("bindings/clipboard-history.json")).contains("\"1,040\""); }, 10000));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+space")});
    ASSERT_TRUE(panel.waitShown()) << panel.log().toStdString();
    xdotool({QStringLiteral("type"), QStringLiteral("+2")});
    keys(QStringLiteral("Return"));
    QString copied;
    // The answer is copied as shown.
    EXPECT_TRUE(clipboardBecomes(QStringLiteral("1,042"), copied)) << copied.toStdString();
}

// Screenshots of the panel for a person to look at, in the build folder.
void saveScreenshot(Panel& panel, const QString& name)
{
    QCoreApplication::processEvents();
    // The first frame after mapping takes a moment to be drawn.
    QThread::msleep(400);
    const QString geometry = xdotool({QStringLiteral("getwindowgeometry"), QString::number(panel.window())});
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRegularExpressionMatch at = QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+)")).match(geometry);
    ASSERT_TRUE(at.hasMatch()) << geometry.toStdString();
    const QPixmap shot = screen->grabWindow(0, at.captured(1).toInt(), at.captured(2).toInt(), 720, 488);
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/panel-") + name + QStringLiteral(".png");
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
    std::cout << "screenshot: " << file.toStdString() << "\n";
}

TEST(PanelWindow, ScreenshotsOfBothModesInBothLanguages)
{
    for (const QString& language : {QStringLiteral("english"), QStringLiteral("simplifiedChinese")}) {
        Panel panel(urlBindings, language);
        keys(panelChord);
        ASSERT_TRUE(panel.waitShown());
        saveScreenshot(panel, QStringLiteral("grid-") + language);
        keys(QStringLiteral("space"));
        xdotool({QStringLiteral("type"), QStringLiteral("a")});
        saveScreenshot(panel, QStringLiteral("search-") + language);
        keys(QStringLiteral("Escape"));
        ASSERT_TRUE(panel.waitHidden());
    }
}

} // namespace
