#include "app/channel/LocalSocket.h"
#include "app/shell/SingleInstance.h"
#include "core/foundation/DataFolder.h"
#include "support/FileContents.h"
#include "x11/actions/FakeBusService.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"
#include "x11/notifications/FakeNotificationServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

// A second launch while a copy of the same user and data folder runs (the real ombril process).
namespace {
using namespace x11kit;

struct NotificationServerOnTheBus : FakeBusService<FakeNotificationServer> {
    NotificationServerOnTheBus()
        : FakeBusService(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"))
    {
    }
};
} // namespace

TEST(RunningCopy, AStoppedCopyIsReplacedAndNeverCarriesOutTheAbandonedRequest)
{
    OmbrilLauncher ombril;
    // Normal launches (no QUORVEL_BINDINGS_DIR), in a data folder of the test's own.
    ombril.environment().remove(QStringLiteral("QUORVEL_BINDINGS_DIR"));
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    QProcess& older = ombril.process();
    ASSERT_EQ(::kill(static_cast<pid_t>(older.processId()), SIGSTOP), 0);

    QElapsedTimer launching;
    launching.start();
    QProcess newer;
    ASSERT_TRUE(ombril.startCopy(newer)) << ombril.log().toStdString();
    const qint64 tookOver = launching.elapsed();
    // Up to a second for the answer, the old copy's own quit once it runs again, then the launch
    // itself.
    EXPECT_LT(tookOver, 7000);
    std::cout << "the new launch was ready " << tookOver << " ms after it started\n";
    // The process id is written once the global keys are in place, just after they are.
    EXPECT_TRUE(waitFor([&] {
        return fileContents(ombril.file(QStringLiteral("run/ombril.pid")))
            == QByteArray::number(newer.processId()) + "\n";
    }));
    ASSERT_TRUE(waitFor([&] { return older.state() == QProcess::NotRunning; }, 5000));
    EXPECT_FALSE(ombril.log().contains("request from a second launch"));
    EXPECT_EQ(newer.state(), QProcess::Running);
    newer.terminate();
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(newer), 0);
}

TEST(RunningCopy, WithoutARuntimeFolderAPrivateOneOfTheUserIsUsedAndARefusalReachesTheDesktop)
{
    NotificationServerOnTheBus server;
    OmbrilLauncher ombril;
    const QString temporary = ombril.file(QStringLiteral("tmp"));
    const QString cache = ombril.file(QStringLiteral("cache"));
    QDir().mkpath(temporary);
    ombril.environment().remove(QStringLiteral("XDG_RUNTIME_DIR"));
    ombril.set("TMPDIR", temporary);
    ombril.set("XDG_CACHE_HOME", cache);
    // Another user's folder in the shared temporary folder no longer keeps Ombril from starting.
    const QString planted = temporary + QStringLiteral("/ombril-") + QString::number(::getuid());
    ASSERT_EQ(::mkdir(QFile::encodeName(planted), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(planted), 0777), 0);
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    const QString own = cache + QStringLiteral("/ombril-runtime");
    struct stat status = {};
    ASSERT_EQ(::lstat(QFile::encodeName(own), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    ombril.process().terminate();
    EXPECT_EQ(ombril.exitCode(), 0);

    // Opened to others, it is refused, with the reason on the desktop and not only on stderr.
    ASSERT_EQ(::chmod(QFile::encodeName(own), 0777), 0);
    QProcess refused;
    refused.setProcessEnvironment(ombril.environment());
    refused.start(QStringLiteral(QUORVEL_EXECUTABLE), {});
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(refused), 1);
    EXPECT_TRUE(refused.readAllStandardError().contains("is not a folder of this user closed to others"));
    const QList<FakeNotificationServer::Notification> shown = server.fake.notifications();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.constFirst().summary, QStringLiteral("Ombril could not start"));
    EXPECT_TRUE(shown.constFirst().body.contains(own));
}

TEST(RunningCopy, IdleConnectionsToTheSocketDoNotKeepALaunchOut)
{
    OmbrilLauncher ombril;
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    const QString socket
        = quorvel::SingleInstance::socketPath(quorvel::DataFolder::path(ombril.environment()));
    // As many as the running copy serves at once, none of them ever sending a line.
    std::vector<int> idle;
    for (int i = 0; i < 8; ++i) {
        const int descriptor = quorvel::LocalSocket::connectTo(socket);
        ASSERT_GE(descriptor, 0) << i;
        idle.push_back(descriptor);
    }
    QProcess second;
    second.setProcessEnvironment(ombril.environment());
    second.start(QStringLiteral(QUORVEL_EXECUTABLE), {});
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(second), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(waitFor([&] { return ombril.log().contains("request from a second launch: reopen"); }));
    for (const int descriptor : idle)
        ::close(descriptor);
}
