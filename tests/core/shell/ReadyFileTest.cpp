/*
 * Checks the small files written at startup when an environment variable names a path for them: a
 * ready marker and a process id. With a usable path, missing parent folders are made and the
 * content must match byte for byte. With the variable unset or empty, or a path that cannot be
 * created, the writers must return without throwing and leave nothing behind.
 */
#include "core/shell/HookFile.h"
#include "core/shell/PidFile.h"
#include "support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace quorvel;

TEST(HookFiles, ReadyAndPidFilesAreCreatedInMissingFoldersWithExactContent)
{
    // Neither "a/b" nor "c" exists in the new root, so the writers have to make one and two levels
    // of folders themselves.
    QTemporaryDir root;
    QProcessEnvironment environment;
    environment.insert(
        QStringLiteral("QUORVEL_APP_DELEGATE_READY_FILE"), root.filePath(QStringLiteral("a/b/ready")));
    environment.insert(QStringLiteral("QUORVEL_PID_FILE"), root.filePath(QStringLiteral("c/pid")));
    ReadyFile::writeIfRequested(environment);
    PidFile::writeIfRequested(environment);
    // The expected id is that of the test process, since the writers run inside it.
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid()));
    EXPECT_EQ(fileContents(root.filePath(QStringLiteral("a/b/ready"))), "app-delegate-ready " + pid + "\n");
    EXPECT_EQ(fileContents(root.filePath(QStringLiteral("c/pid"))), pid + "\n");
}

TEST(HookFiles, UnsetEmptyOrUnwritablePathsWriteNothingAndNeverThrow)
{
    const QString variable = QStringLiteral("QUORVEL_APP_DELEGATE_READY_FILE");
    QTemporaryDir root;
    const QDir folder(root.path());
    // Lists the root afresh on each call. Hidden entries are included so that a leftover temporary
    // file with a leading dot would show up too.
    const auto entries
        = [&] { return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    // An empty path would resolve to the working folder: it is the test's empty one meanwhile.
    const QString workingFolder = QDir::currentPath();
    // The working folder belongs to the whole process, so it is put back below before other checks
    // run. The ones in between use EXPECT, which does not leave the test early.
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    QProcessEnvironment environment;
    // First the variable is missing, then it is present but empty; both have to count as not
    // requested.
    EXPECT_NO_THROW(ReadyFile::writeIfRequested(environment));
    environment.insert(variable, QString());
    EXPECT_NO_THROW(ReadyFile::writeIfRequested(environment));
    EXPECT_TRUE(entries().isEmpty()) << entries().join(QLatin1Char(' ')).toStdString();
    QDir::setCurrent(workingFolder);

    // A path through a regular file, where no folder can be made: the file stays as it was and
    // no temporary file is left beside it.
    QFile blocker(root.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("kept");
    blocker.close();
    environment.insert(variable, root.filePath(QStringLiteral("blocker/ready")));
    EXPECT_NO_THROW(ReadyFile::writeIfRequested(environment));
    EXPECT_EQ(fileContents(blocker.fileName()), "kept");
    EXPECT_EQ(entries(), QStringList { QStringLiteral("blocker") });

    // No folder can be created under /proc, not even by root, so this path fails whoever runs the
    // test.
    environment.insert(variable, QStringLiteral("/proc/self/no/such/ready"));
    EXPECT_NO_THROW(ReadyFile::writeIfRequested(environment));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/self/no/such/ready")));
}
