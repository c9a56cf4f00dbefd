#include "shell/SingleInstance.h"
#include "support/OmbrilProcess.h"
#include "x11/shell/TrayWindows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

// The real ombril process on an X11 desktop (Xvfb + openbox) with an XEmbed tray (trayer).
namespace {
using namespace ombriltest;
using namespace traywindows;

} // namespace

TEST(TrayApplication, ShowsItsIconWhenATrayStartsLaterAndQuitsFromTheMenu)
{
    Ombril ombril;
    QProcess app;
    ombril.start(app);

    const QByteArray pid = QByteArray::number(app.processId());
    EXPECT_EQ(readFile(ombril.ready()), "app-delegate-ready " + pid + "\n");
    EXPECT_EQ(readFile(ombril.root.filePath(QStringLiteral("run/ombril.pid"))), pid + "\n");

    QProcess tray;
    tray.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                         QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request")});
    ASSERT_TRUE(tray.waitForStarted());
    QString icon;
    EXPECT_TRUE(waitUntil([&] {
        icon = trayIconWindow();
        return !icon.isEmpty();
    })) << "the tray icon was not embedded";

    // A right click opens the menu (one more visible window of ours); its last item is Quit,
    // reached with Up and Return.
    const auto visibleWindows = [] {
        return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                               QStringLiteral("--class"), QStringLiteral("ombril")})
            .trimmed()
            .split('\n')
            .size();
    };
    const qsizetype before = visibleWindows();
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), icon, QStringLiteral("5"),
                                    QStringLiteral("5"), QStringLiteral("click"), QStringLiteral("3")});
    EXPECT_TRUE(waitUntil([&] { return visibleWindows() > before; })) << "no menu appeared";
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")});
    EXPECT_EQ(exitCodeAfter(app), 0) << app.readAllStandardError().toStdString();

    tray.terminate();
    tray.waitForFinished(5000);
}

TEST(TrayApplication, ASecondLaunchHandsItsRequestToTheFirstAndExitsZero)
{
    Ombril ombril;
    QProcess first;
    ombril.start(first);

    QProcess second;
    second.setProcessEnvironment(ombril.environment);
    second.start(QStringLiteral(QUORVEL_EXECUTABLE), {});
    EXPECT_EQ(exitCodeAfter(second), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(first.state() == QProcess::Running);
    QByteArray firstErrors;
    EXPECT_TRUE(waitUntil([&] {
        firstErrors += first.readAllStandardError();
        first.waitForReadyRead(50);
        return firstErrors.contains("Quorvel: request from a second launch: reopen");
    })) << firstErrors.toStdString();

    first.terminate();
    EXPECT_EQ(exitCodeAfter(first), 0);
}

TEST(TrayApplication, TermAndIntGoThroughTheQuitGateAndExitZero)
{
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        Ombril ombril;
        QProcess app;
        ombril.start(app);
        ::kill(static_cast<pid_t>(app.processId()), signalNumber);
        EXPECT_EQ(exitCodeAfter(app), 0) << signalNumber;
    }
}

TEST(TrayApplication, ALaunchAsksAnOlderCopyOfTheSameDataFolderToQuit)
{
    Ombril ombril;
    // Normal launches (no QUORVEL_BINDINGS_DIR), in a data folder of the test's own.
    ombril.environment.remove(QStringLiteral("QUORVEL_BINDINGS_DIR"));
    QProcess older;
    ombril.start(older);
    // An older copy that does not serve second launches: its lock and socket are gone.
    const QString socket = quorvel::SingleInstance::socketPath(ombril.root.filePath(QStringLiteral("data/Quorvel")));
    ASSERT_TRUE(QFile::remove(socket + QStringLiteral(".lock")));
    QFile::remove(socket);

    QProcess newer;
    ombril.start(newer);
    EXPECT_EQ(exitCodeAfter(older), 0) << older.readAllStandardError().toStdString()
                                        << newer.readAllStandardError().toStdString();
    EXPECT_EQ(newer.state(), QProcess::Running);
    newer.terminate();
    EXPECT_EQ(exitCodeAfter(newer), 0);
}
