#include "app/editor/URLListEntrySheet.h"
#include "support/FileContents.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

// What a user sees of the shell on an X11 desktop (Xvfb + openbox): the panel's place among the
// desktop's windows, the keys that act on the window the panel was opened over, and quitting.
namespace {
using namespace x11kit;

QString output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString property(quint32 window, const char* name)
{
    return output(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(window), QString::fromLatin1(name) });
}

void openPanel()
{
    output(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("super+alt+shift+l") });
}

QRect geometryOf(quint32 window)
{
    const QString text
        = output(QStringLiteral("xdotool"), { QStringLiteral("getwindowgeometry"), QString::number(window) });
    static const QRegularExpression numbers(
        QStringLiteral("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = numbers.match(text);
    return match.hasMatch() ? QRect(match.captured(1).toInt(), match.captured(2).toInt(),
               match.captured(3).toInt(), match.captured(4).toInt())
                            : QRect();
}

} // namespace

TEST(ShellWindows, ThePanelIsTitledOmbrilAndStaysOutOfTaskbarsPagersAndAltTab)
{
    OmbrilLauncher ombril;
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    QProcess& app = ombril.process();
    openPanel();
    quint32 panel = 0;
    ASSERT_TRUE(waitFor([&] { return (panel = windowTitled(QStringLiteral("Ombril"))) != 0; }));
    const QString state = property(panel, "_NET_WM_STATE");
    EXPECT_TRUE(state.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))) << state.toStdString();
    EXPECT_TRUE(state.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"))) << state.toStdString();
    EXPECT_EQ(windowTitled(QStringLiteral("Quorvel")), 0u);
    app.terminate();
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(app), 0);
}

TEST(ShellWindows, SheetsOfferNeitherMinimiseNorMaximiseAndTheURLSheetKeepsItsSize)
{
    QWidget over;
    over.resize(400, 300);
    over.show();
    quorvel::URLListEntrySheet sheet;
    sheet.present(&over, QStringLiteral("q"), [](std::optional<QString>) {});
    ASSERT_TRUE(waitFor([&] { return sheet.isVisible() && sheet.winId() != 0; }));
    QString allowed;
    // The window manager lists what it allows once it manages the sheet.
    ASSERT_TRUE(waitFor([&] {
        allowed = property(quint32(sheet.winId()), "_NET_WM_ALLOWED_ACTIONS");
        return allowed.contains(QStringLiteral("_NET_WM_ACTION_CLOSE"));
    })) << allowed.toStdString();
    // The window's own hints offer neither minimising nor maximising (openbox draws its buttons
    // whatever these say, other window managers follow them); its fixed size allows neither
    // resizing nor maximising at all.
    const QStringList motif = property(quint32(sheet.winId()), "_MOTIF_WM_HINTS")
                                  .section(QLatin1Char('='), 1)
                                  .split(QLatin1Char(','));
    ASSERT_GE(motif.size(), 2) << allowed.toStdString();
    const uint functions = motif[1].trimmed().toUInt(nullptr, 16);
    constexpr uint minimise = 0x8;
    constexpr uint maximise = 0x10;
    EXPECT_EQ(functions & (minimise | maximise), 0u) << motif.join(',').toStdString();
    EXPECT_FALSE(allowed.contains(QStringLiteral("MAXIMIZE"))) << allowed.toStdString();
    EXPECT_FALSE(allowed.contains(QStringLiteral("RESIZE"))) << allowed.toStdString();
    sheet.reject();
}

TEST(ShellWindows, AWindowKeyPressedWithThePanelOpenArrangesTheWindowThePanelCameFrom)
{
    OmbrilLauncher ombril;
    ombril.writeBindings(
        R"([{"directKey": "h", "globalTrigger": true, "id": "window-left-half", "kind": "builtInAction",
        "subtitle": "", "target": "windowLeftHalf", "title": "Window: Left Half", "trigger": ""}])");
    QProcess xterm;
    xterm.start(QStringLiteral("xterm"),
        { QStringLiteral("-geometry"), QStringLiteral("60x10+300+200"), QStringLiteral("-title"),
            QStringLiteral("snap-me") });
    ASSERT_TRUE(xterm.waitForStarted());
    quint32 window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = windowTitled(QStringLiteral("snap-me"))) != 0; }));
    output(QStringLiteral("xdotool"),
        { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window) });
    const QRect before = geometryOf(window);

    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    QProcess& app = ombril.process();
    openPanel();
    ASSERT_TRUE(waitFor([&] { return windowTitled(QStringLiteral("Ombril")) != 0; }));
    output(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("super+h") });
    QRect after;
    EXPECT_TRUE(waitFor([&] {
        after = geometryOf(window);
        return after.isValid() && after != before && after.left() <= 10;
    })) << "the terminal stayed at "
        << after.x() << "," << after.y() << " " << after.width() << "x" << after.height();
    app.terminate();
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(app), 0);
    xterm.kill();
    xterm.waitForFinished();
}

TEST(ShellQuit, ATerminationDuringTheRecognitionOfALargeImageEndsWithinFourSeconds)
{
    // A page of text at 2600 x 4000: its recognition runs for many seconds.
    QImage page(2600, 4000, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        QFont font;
        font.setPixelSize(34);
        painter.setFont(font);
        for (int line = 0; line < 90; ++line)
            painter.drawText(60, 60 + line * 43,
                QStringLiteral("Line %1 of a long page the recognizer reads word by word.").arg(line));
    }
    QGuiApplication::clipboard()->setImage(page);

    OmbrilLauncher ombril;
    ombril.writeBindings(
        R"([{"directKey": "o", "globalTrigger": true, "id": "ocr-clipboard-image", "kind": "builtInAction",
        "subtitle": "", "target": "ocrClipboardImage", "title": "OCR Clipboard Image", "trigger": ""}])");
    const QString events = ombril.file(QStringLiteral("events.log"));
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    QProcess& app = ombril.process();
    output(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("super+o") });
    // The chord is recorded once its run is queued; the clipboard is served from here meanwhile.
    ASSERT_TRUE(waitFor([&] { return fileContents(events).contains("hotkey.received"); }));
    QElapsedTimer quitting;
    quitting.start();
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    ASSERT_TRUE(waitFor([&] { return app.state() == QProcess::NotRunning; }, 10000));
    EXPECT_LT(quitting.elapsed(), 4000);
    std::cout << "exit " << quitting.elapsed() << " ms after SIGTERM during recognition\n";
    // The next Ombril would read the page from this process's clipboard as it starts.
    QGuiApplication::clipboard()->clear();
}

TEST(ShellQuit, ATerminationDuringADelayedScreenshotsCountdownEndsAtOnce)
{
    OmbrilLauncher ombril;
    ombril.writeBindings(
        R"([{"directKey": "j", "globalTrigger": true, "id": "delayed", "kind": "builtInAction",
        "subtitle": "", "target": "captureDelayedScreen", "title": "Delayed Screenshot", "trigger": ""}])");
    const QString events = ombril.file(QStringLiteral("events.log"));
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    QProcess& app = ombril.process();
    output(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("super+j") });
    // Recorded once the countdown runs.
    ASSERT_TRUE(waitFor([&] { return fileContents(events).contains("hotkey.received"); }));
    QElapsedTimer quitting;
    quitting.start();
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    ASSERT_TRUE(waitFor([&] { return app.state() == QProcess::NotRunning; }, 10000));
    const qint64 elapsed = quitting.elapsed();
    EXPECT_LT(elapsed, 500);
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_FALSE(ombril.log().contains("took too long")) << ombril.log().toStdString();
    std::cout << "exit " << elapsed << " ms after SIGTERM during a countdown\n";
}

TEST(ShellQuit, HangUpGoesThroughTheQuitGateAndExitsZero)
{
    OmbrilLauncher ombril;
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    QProcess& app = ombril.process();
    ::kill(static_cast<pid_t>(app.processId()), SIGHUP);
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(app), 0);
}

// Opening the panel loads the recognition engine in the background; a quit meanwhile leaves that
// load unfinished instead of waiting for it, and ends as any quit does.
TEST(ShellQuit, AQuitWhileTheRecognitionEngineLoadsDoesNotWaitForIt)
{
    OmbrilLauncher ombril;
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    QProcess& app = ombril.process();
    const QString maps = QStringLiteral("/proc/%1/maps").arg(app.processId());
    openPanel();
    // The module is mapped as the load begins; its models take much longer.
    ASSERT_TRUE(waitFor([&] { return fileContents(maps).contains("/ombril-recognition.so"); }))
        << ombril.log().toStdString();
    QElapsedTimer quitting;
    quitting.start();
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    EXPECT_EQ(ombril.exitCode(), 0);
    EXPECT_FALSE(ombril.log().contains("took too long")) << ombril.log().toStdString();
    std::cout << "exit " << quitting.elapsed() << " ms after SIGTERM during the engine's load\n";
}

// The data folder is on a mount that stopped answering (a hard NFS mount whose server went away):
// the history's save never comes back from its sync. The quit still ends, at its limit, with no
// second Quit, says what it gave up and ends with a status that tells it.
TEST(ShellQuit, AQuitEndsAtItsLimitWhenTheHistorySaveNeverComesBackFromTheDisk)
{
    OmbrilLauncher ombril;
    ombril.set("QUORVEL_HISTORY_SYNC_NEVER_RETURNS", QStringLiteral("1"));
    ombril.set("QUORVEL_QUIT_LIMIT_SECONDS", QStringLiteral("5"));
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    const QFileInfo history(ombril.file(QStringLiteral("bindings/clipboard-history.json")));
    QGuiApplication::clipboard()->setText(QStringLiteral("a copy whose save never ends"));
    ASSERT_TRUE(waitFor([&] { return OmbrilLauncher::saveUnderWay(history.filePath()); }))
        << ombril.log().toStdString();
    QProcess& app = ombril.process();
    QElapsedTimer quitting;
    quitting.start();
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    ASSERT_TRUE(waitFor([&] { return app.state() == QProcess::NotRunning; }, 15000))
        << ombril.log().toStdString();
    const qint64 elapsed = quitting.elapsed();
    std::cout << "exit " << elapsed << " ms after SIGTERM with the history save held by the disk\n";
    EXPECT_GE(elapsed, 5000);
    // A save given up is no success.
    EXPECT_EQ(app.exitCode(), 1);
    EXPECT_TRUE(
        ombril.log().contains("quitting took too long; ending at its limit of 5 s. Given up: the "
                              "clipboard history save, which was waiting for the disk to take its bytes."))
        << ombril.log().toStdString();
    // The next Ombril would find this copy on the clipboard as it starts.
    QGuiApplication::clipboard()->clear();
}
