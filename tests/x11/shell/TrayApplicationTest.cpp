#include "support/FileContents.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"
#include "x11/shell/TrayWindows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

// The real ombril process on an X11 desktop (Xvfb + openbox) with an XEmbed tray (trayer).
namespace {
using namespace x11kit;
using namespace traywindows;

// Starts trayer at the top right of the screen; the window of Ombril's icon in it, none when it
// was not embedded.
QString iconInANewTray(QProcess& tray)
{
    tray.start(QStringLiteral("trayer"),
        { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
            QStringLiteral("--widthtype"), QStringLiteral("request") });
    if (!tray.waitForStarted())
        return {};
    QString icon;
    waitFor([&] {
        icon = trayIconWindow();
        return !icon.isEmpty();
    });
    return icon;
}

} // namespace

TEST(TrayApplication, ShowsItsIconWhenATrayStartsLaterAndQuitsFromTheMenu)
{
    OmbrilLauncher ombril;
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();

    const QByteArray pid = QByteArray::number(ombril.process().processId());
    // Both are written once the global keys are in place, just after they are.
    EXPECT_TRUE(waitFor([&] {
        return fileContents(ombril.file(QStringLiteral("run/ready"))) == "app-delegate-ready " + pid + "\n";
    }));
    EXPECT_TRUE(
        waitFor([&] { return fileContents(ombril.file(QStringLiteral("run/ombril.pid"))) == pid + "\n"; }));

    QProcess tray;
    const QString icon = iconInANewTray(tray);
    EXPECT_FALSE(icon.isEmpty()) << "the tray icon was not embedded";

    // The menu's last item is Quit, reached with Up and Return.
    EXPECT_TRUE(openTrayMenu(icon)) << "no menu appeared";
    key(QStringLiteral("Up Return"));
    EXPECT_EQ(ombril.exitCode(), 0) << ombril.log().toStdString();

    tray.terminate();
    tray.waitForFinished(5000);
}

// Space runs the menu's highlighted item as Return does; on an item that shows no key of its own
// it did nothing, and the menu stayed open.
TEST(TrayApplication, SpaceOnTheCalculatorInTheMenuOpensTheCalculator)
{
    OmbrilLauncher ombril;
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    QProcess tray;
    const QString icon = iconInANewTray(tray);
    ASSERT_FALSE(icon.isEmpty()) << "the tray icon was not embedded";

    // Open Panel, Expiry Tracker, then the default favourites: Clipboard History, Calendar,
    // Markdown Editor, Calculator.
    ASSERT_TRUE(openTrayMenu(icon)) << "no menu appeared";
    key(QStringLiteral("Down Down Down Down Down Down space"));
    EXPECT_TRUE(waitFor([] { return windowTitled(QStringLiteral("Calculator")) != 0; }))
        << ombril.log().toStdString();

    tray.terminate();
    tray.waitForFinished(5000);
}

TEST(TrayApplication, ASecondLaunchHandsItsRequestToTheFirstAndExitsZero)
{
    OmbrilLauncher ombril;
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();

    QProcess second;
    second.setProcessEnvironment(ombril.environment());
    second.start(QStringLiteral(QUORVEL_EXECUTABLE), {});
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(second), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(ombril.process().state() == QProcess::Running);
    EXPECT_TRUE(waitFor([&] {
        return ombril.log().contains("Quorvel: request from a second launch: reopen");
    })) << ombril.log().toStdString();

    ombril.process().terminate();
    EXPECT_EQ(ombril.exitCode(), 0);
}

TEST(TrayApplication, TermAndIntGoThroughTheQuitGateAndExitZero)
{
    for (const int signalNumber : { SIGTERM, SIGINT }) {
        OmbrilLauncher ombril;
        ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
        ::kill(static_cast<pid_t>(ombril.process().processId()), signalNumber);
        EXPECT_EQ(ombril.exitCode(), 0) << signalNumber;
    }
}

TEST(TrayApplication, ALaunchAsksAnOlderCopyOfTheSameDataFolderToQuit)
{
    OmbrilLauncher ombril;
    // Normal launches (no QUORVEL_BINDINGS_DIR), in a data folder of the test's own.
    ombril.environment().remove(QStringLiteral("QUORVEL_BINDINGS_DIR"));
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    // An older copy whose lock the newer one cannot see: it runs with another runtime folder.
    const QString runtime = ombril.file(QStringLiteral("newer-runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    ombril.set("XDG_RUNTIME_DIR", runtime);

    QProcess newer;
    ASSERT_TRUE(ombril.startCopy(newer)) << newer.readAllStandardError().toStdString();
    EXPECT_EQ(ombril.exitCode(), 0) << ombril.log().toStdString()
                                    << newer.readAllStandardError().toStdString();
    EXPECT_EQ(newer.state(), QProcess::Running);
    newer.terminate();
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(newer), 0);
}
