#include "shell/HookFile.h"
#include "shell/PidFile.h"
#include "support/FileContents.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace quorvel;

TEST(HookFiles, ReadyAndPidFilesAreCreatedInMissingFoldersWithExactContent)
{
    QTemporaryDir root;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QUORVEL_APP_DELEGATE_READY_FILE"), root.filePath(QStringLiteral("a/b/ready")));
    environment.insert(QStringLiteral("QUORVEL_PID_FILE"), root.filePath(QStringLiteral("c/pid")));
    ReadyFile::writeIfRequested(environment);
    PidFile::writeIfRequested(environment);
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid()));
    EXPECT_EQ(fileContents(root.filePath(QStringLiteral("a/b/ready"))), "app-delegate-ready " + pid + "\n");
    EXPECT_EQ(fileContents(root.filePath(QStringLiteral("c/pid"))), pid + "\n");
}

TEST(HookFiles, UnsetEmptyOrUnwritablePathsAreIgnored)
{
    QProcessEnvironment environment;
    ReadyFile::writeIfRequested(environment);
    environment.insert(QStringLiteral("QUORVEL_APP_DELEGATE_READY_FILE"), QString());
    ReadyFile::writeIfRequested(environment);
    environment.insert(QStringLiteral("QUORVEL_APP_DELEGATE_READY_FILE"), QStringLiteral("/proc/self/no/such/ready"));
    ReadyFile::writeIfRequested(environment); // returns without throwing or crashing
    SUCCEED();
}
