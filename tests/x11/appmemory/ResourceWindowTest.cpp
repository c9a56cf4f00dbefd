#include "app/environment/AppEnvironment.h"
#include "app/status/MemoryApplicationRowView.h"
#include "app/status/MemoryInteractionButton.h"
#include "app/status/MemoryManagementWindowController.h"
#include "app/status/StatusWiring.h"

#include "x11/kit/ComposedPanel.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

void writeEntry(const QString& folder, const QString& id, const QByteArray& body)
{
    QFile file(folder + u'/' + id);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\n" + body);
}

void click(QWidget* widget)
{
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

MemoryApplicationRowView* rowNamed(QWidget& window, const QString& name)
{
    for (MemoryApplicationRowView* row : window.findChildren<MemoryApplicationRowView*>()) {
        if (row->isVisibleTo(&window) && row->nameLabel()->text() == name)
            return row;
    }
    return nullptr;
}

} // namespace

// The resource window over this session: xclock is named by its desktop entry, asked to close
// like its close button would, and reported gone; the GPU tab opens the installed monitor's entry.
TEST(ResourceWindow, QuitsXclockNormallyAndOpensTheSystemMonitor)
{
    const QString xclockPath = QStandardPaths::findExecutable("xclock");
    if (xclockPath.isEmpty())
        GTEST_SKIP() << "xclock is needed (Debian package x11-apps)";
    QTemporaryDir data;
    const QString applications = data.filePath(QStringLiteral("applications"));
    QDir().mkpath(applications);
    writeEntry(applications, QStringLiteral("xclock.desktop"), "Name=xclock\nExec=xclock\n");
    writeEntry(
        applications, QStringLiteral("gnome-system-monitor.desktop"), "Name=System Monitor\nExec=true\n");
    writeEntry(applications, QStringLiteral("org.gnome.PowerStats.desktop"), "Name=Power\nExec=true\n");
    // Read before anything of GIO or the panel looks at the data folders.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));

    QProcess xclock;
    xclock.start(xclockPath, {});
    ASSERT_TRUE(xclock.waitForStarted());
    x11kit::ComposedPanel composed;
    StatusWiring& status = composed.environment->status();
    // Its window must be mapped before the window's first sample can list it.
    ASSERT_TRUE(x11kit::waitFor([&] {
        const RunningApplicationsAccess access
            = composed.platform->runningApplications(QStringLiteral("ombril"));
        for (const ApplicationMemoryCandidate& candidate : access.readers.applicationCandidates()) {
            if (candidate.processIdentifiers.contains(qint32(xclock.processId())))
                return candidate.bundlePath == QFileInfo(applications + "/xclock.desktop").absoluteFilePath();
        }
        return false;
    }));

    status.openStatsMetric(StatsMetric::network); // nothing to open
    EXPECT_EQ(status.resourceWindow(), nullptr);
    status.openStatsMetric(StatsMetric::memory);
    MemoryManagementWindowController* window = status.resourceWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Resource Management");
    ASSERT_TRUE(x11kit::waitFor([&] { return rowNamed(*window, "xclock") != nullptr; }, 3000));

    EXPECT_GT(window->watchedProcessCount(), 0); // its end is seen at once, not at the next sample
    click(rowNamed(*window, "xclock")->quitButton());
    ASSERT_TRUE(window->quitConfirmation());
    for (QAbstractButton* button : window->quitConfirmation()->buttons()) {
        if (button->text() == "Quit") {
            button->click();
            break;
        }
    }
    QLabel* line = window->findChild<QLabel*>(QStringLiteral("OmbrilMemoryStatus"));
    EXPECT_EQ(line->text(), "Asked xclock to quit. It may stay open to handle unsaved work.");
    QStringList seen; // every line after a sample: it may change again soon after
    QObject::connect(window, &MemoryManagementWindowController::sampleApplied, window,
        [&seen, line] { seen.append(line->text()); });
    ASSERT_TRUE(x11kit::waitFor([&] { return seen.contains("xclock has quit."); }))
        << seen.join(" | ").toStdString();
    // The process may have been reaped while the window waited.
    ASSERT_TRUE(x11kit::waitFor([&] { return xclock.state() == QProcess::NotRunning; }));
    EXPECT_EQ(xclock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(rowNamed(*window, "xclock"), nullptr);

    window->findChild<QTabBar*>(QStringLiteral("OmbrilMemoryTabs"))
        ->setCurrentIndex(int(ResourceManagementTab::gpu));
    window->findChild<QPushButton*>(QStringLiteral("OmbrilMemoryOverviewAction"))->click();
    // The composed panel logs what it opens instead of opening it.
    EXPECT_TRUE(x11kit::waitFor(
        [&] { return composed.openLog().contains("applications/gnome-system-monitor.desktop"); }));
    window->close();

    status.openStatsMetric(StatsMetric::battery);
    EXPECT_TRUE(x11kit::waitFor(
        [&] { return composed.openLog().contains("applications/org.gnome.PowerStats.desktop"); }));
}

// The launch switch opens the window in the real program, with a running application listed.
TEST(ResourceWindow, OpensAtLaunchWhenAsked)
{
    const QString xclockPath = QStandardPaths::findExecutable("xclock");
    if (xclockPath.isEmpty())
        GTEST_SKIP() << "xclock is needed (Debian package x11-apps)";
    QProcess xclock;
    xclock.start(xclockPath, {});
    ASSERT_TRUE(xclock.waitForStarted());
    x11kit::OmbrilLauncher ombril;
    ombril.set("QUORVEL_OPEN_MEMORY_MANAGEMENT", QStringLiteral("1"));
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    EXPECT_TRUE(x11kit::waitFor(
        [] { return x11kit::windowTitled(QStringLiteral("Resource Management")) != 0; }, 5000));
    ombril.stop();
    xclock.kill();
    xclock.waitForFinished();
}
