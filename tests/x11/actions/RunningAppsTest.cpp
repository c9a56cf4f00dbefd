/*
 * Checks how a desktop entry is matched to live windows, using real xterm processes and entries
 * written to temporary folders. X11RunningAppController derives window classes from an entry and
 * then answers whether it runs, or hides, activates or quits its windows; WorkspaceOpener gets
 * activate() as a callback to try before launching. The window manager acts on requests in its own
 * time, so results are polled with waitFor. No other xterm may be open in the session, because the
 * entries match by class.
 */
#include "platform/desktop/WorkspaceOpener.h"
#include "platform/x11/X11RunningAppController.h"

#include "DesktopTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Returns the absolute path of the new entry. The file is closed when the function returns, so the
// caller finds the whole text on disk.
QString desktopEntry(const QTemporaryDir& folder, const QString& name, const QByteArray& body)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(body);
    return path;
}

// Reads the state the window manager keeps in WM_STATE, so a hide or an activation shows here only
// once the manager has carried it out.
bool windowIsIconic(quint32 window)
{
    return x11kit::runTool(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_STATE") })
        .output.contains("Iconic");
}

} // namespace

TEST(RunningApps, NamesWindowClassesFromTheEntry)
{
    QTemporaryDir folder;
    const QString entry = desktopEntry(folder, QStringLiteral("My Term.desktop"),
        "[Desktop Entry]\nType=Application\nName=T\nExec=/usr/bin/xterm -T x\nStartupWMClass=XTerm\n");
    // The first class is the file name without its suffix and the second is StartupWMClass, both
    // in lower case. Exec also names xterm, yet the class is listed once.
    EXPECT_EQ(X11RunningAppController::windowClassesOf(entry),
        (QStringList { QStringLiteral("my term"), QStringLiteral("xterm") }));
}

TEST(RunningApps, FindsHidesAndQuitsTheWindowsOfAnEntry)
{
    QTemporaryDir folder;
    const QString entry = desktopEntry(folder, QStringLiteral("term.desktop"),
        "[Desktop Entry]\nType=Application\nName=Term\nExec=xterm\nStartupWMClass=XTerm\n");
    const QString other = desktopEntry(folder, QStringLiteral("other.desktop"),
        "[Desktop Entry]\nType=Application\nName=O\nExec=other-app\n");
    X11RunningAppController controller;
    // Asked before xterm starts, so that the later true answers can come only from its window.
    EXPECT_FALSE(controller.isRunning(entry));
    EXPECT_FALSE(controller.quit(entry));

    QProcess xterm;
    xterm.start(QStringLiteral("xterm"), { QStringLiteral("-T"), QStringLiteral("running-target") });
    const quint32 window = activatedWindowTitled(QStringLiteral("running-target"));
    ASSERT_NE(window, 0u);
    // The window manager lists a new client a moment after it activated it.
    EXPECT_TRUE(x11kit::waitFor([&] { return controller.isRunning(entry); }));
    EXPECT_TRUE(controller.isFrontmost(entry));
    EXPECT_FALSE(controller.isRunning(other));

    EXPECT_TRUE(controller.hide(entry));
    // hide() returning true means the request was made; the window turns iconic a little later.
    EXPECT_TRUE(x11kit::waitFor([&] { return windowIsIconic(window); }));

    EXPECT_TRUE(controller.quit(entry));
    EXPECT_TRUE(x11kit::waitFor([&] { return xterm.state() == QProcess::NotRunning; }));
    // The process may end before the window manager drops the window from its list, so this is
    // waited for separately.
    EXPECT_TRUE(x11kit::waitFor([&] { return !controller.isRunning(entry); }));
}

TEST(RunningApps, OpeningAnApplicationThatRunsBringsItsWindowBackInsteadOfStartingIt)
{
    QTemporaryDir folder;
    const QString started = folder.filePath(QStringLiteral("started"));
    // The command creates a marker file instead of starting a terminal: if the opener launched the
    // entry, "started" would exist.
    const QString entry = desktopEntry(folder, QStringLiteral("term.desktop"),
        "[Desktop Entry]\nType=Application\nName=Term\nExec=touch " + QFile::encodeName(started)
            + "\nStartupWMClass=XTerm\n");
    X11RunningAppController controller;
    // The callback holds the controller by reference, so the controller is declared first and
    // outlives the opener.
    WorkspaceOpener opener([&controller](const QString& path) { return controller.activate(path); });
    // With no window to bring back, activate() returns false.
    EXPECT_FALSE(controller.activate(entry));

    QProcess xterm;
    xterm.start(QStringLiteral("xterm"), { QStringLiteral("-T"), QStringLiteral("activation-target") });
    const quint32 window = activatedWindowTitled(QStringLiteral("activation-target"));
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(controller.hide(entry)); // hidden by an earlier press of its key

    EXPECT_TRUE(opener.open(QUrl::fromLocalFile(entry)));
    EXPECT_TRUE(x11kit::waitFor([&] { return x11kit::activeWindow() == window; }));
    EXPECT_FALSE(windowIsIconic(window));
    // Without this wait, the check for the marker could pass just because a launch was still
    // queued.
    QThreadPool::globalInstance()->waitForDone(); // where a launch would have run
    EXPECT_FALSE(QFileInfo::exists(started));
    xterm.kill();
    xterm.waitForFinished(5000);
}

TEST(RunningApps, OnlyTheEntryAWindowResolvesToRunsNeverALookalikePath)
{
    QTemporaryDir folder;
    const QString named = desktopEntry(folder, QStringLiteral("terminal.desktop"),
        "[Desktop Entry]\nType=Application\nName=X\nExec=env xterm\nStartupWMClass=XTerm\n");
    // Same command as the entry above but without StartupWMClass, so neither its file name nor its
    // wrapper leads to the XTerm window.
    const QString wrapped = desktopEntry(folder, QStringLiteral("tool.desktop"),
        "[Desktop Entry]\nType=Application\nName=T\nExec=env xterm\n");
    // A real folder whose last path component equals the window's class, to show that a matching
    // name is not enough.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("xterm")));
    QProcess xterm;
    xterm.start(QStringLiteral("xterm"), { QStringLiteral("-T"), QStringLiteral("lookalike-target") });
    ASSERT_NE(activatedWindowTitled(QStringLiteral("lookalike-target")), 0u);
    X11RunningAppController controller;
    // The window's class names the entry; its wrapper program is no matter.
    EXPECT_TRUE(x11kit::waitFor([&] { return controller.isRunning(named); }));
    const QString notApplications[] = {
        wrapped, // its program is a wrapper, which says nothing
        QStringLiteral("https:/example.org/xterm"), // a web address read as a path
        folder.filePath(QStringLiteral("xterm")), // a folder
        QStringLiteral("xterm.desktop"), // a relative entry that is not there
        folder.filePath(QStringLiteral("missing/xterm.desktop")),
    };
    for (const QString& path : notApplications) {
        EXPECT_FALSE(controller.isRunning(path)) << path.toStdString();
        EXPECT_FALSE(controller.isFrontmost(path)) << path.toStdString();
        EXPECT_FALSE(controller.quit(path)) << path.toStdString();
    }
    // A quit that returned false must also have left the window's process alone.
    EXPECT_EQ(xterm.state(), QProcess::Running);
    xterm.kill();
    xterm.waitForFinished(5000);
}
