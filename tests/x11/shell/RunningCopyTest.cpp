#include "shell/SingleInstance.h"
#include "support/OmbrilProcess.h"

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
using namespace ombriltest;
} // namespace

TEST(RunningCopy, AStoppedCopyIsReplacedAndNeverCarriesOutTheAbandonedRequest)
{
    Ombril ombril;
    // Normal launches (no QUORVEL_BINDINGS_DIR), in a data folder of the test's own.
    ombril.environment.remove(QStringLiteral("QUORVEL_BINDINGS_DIR"));
    QProcess older;
    older.setProcessChannelMode(QProcess::SeparateChannels);
    ombril.start(older);
    ASSERT_EQ(::kill(static_cast<pid_t>(older.processId()), SIGSTOP), 0);

    QElapsedTimer launching;
    launching.start();
    QProcess newer;
    ombril.start(newer);
    const qint64 tookOver = launching.elapsed();
    // Up to a second for the answer, the old copy's 3.5 s to quit, then the launch itself.
    EXPECT_LT(tookOver, 7000);
    std::cout << "the new launch was ready " << tookOver << " ms after it started\n";
    EXPECT_EQ(readFile(ombril.root.filePath(QStringLiteral("run/ombril.pid"))),
        QByteArray::number(newer.processId()) + "\n");
    ASSERT_TRUE(waitUntil([&] { return older.state() == QProcess::NotRunning; }, 5000));
    EXPECT_FALSE(older.readAllStandardError().contains("request from a second launch"));
    EXPECT_EQ(newer.state(), QProcess::Running);
    newer.terminate();
    EXPECT_EQ(exitCodeAfter(newer), 0);
}

TEST(RunningCopy, WithoutARuntimeFolderAFolderOpenToOthersIsRefusedWithAReason)
{
    Ombril ombril;
    const QString temporary = ombril.root.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temporary);
    ombril.environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    ombril.environment.insert(QStringLiteral("TMPDIR"), temporary);
    const QString planted = temporary + QStringLiteral("/ombril-") + QString::number(::getuid());
    ASSERT_EQ(::mkdir(QFile::encodeName(planted), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(planted), 0777), 0);

    QProcess refused;
    refused.setProcessEnvironment(ombril.environment);
    refused.start(QStringLiteral(QUORVEL_EXECUTABLE), {});
    EXPECT_EQ(exitCodeAfter(refused), 1);
    EXPECT_TRUE(refused.readAllStandardError().contains("is not a folder of this user closed to others"));

    // Once it is gone, the launch makes its own, private one.
    ASSERT_TRUE(QDir(planted).removeRecursively());
    QProcess started;
    ombril.start(started);
    struct stat status = {};
    ASSERT_EQ(::lstat(QFile::encodeName(planted), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    started.terminate();
    EXPECT_EQ(exitCodeAfter(started), 0);
}
