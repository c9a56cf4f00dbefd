/*
 * Starts the real executable as a child process and judges it from outside, by exit code, standard
 * error and the files it leaves. Each child gets an almost empty environment, so only the
 * variables a test names can steer it. The tests cover repeated bootstrap checks on one folder, a
 * corrupt bindings file, and which values of the switch run the check instead of the application.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The exit code of -1 stands for a run that did not finish in time, so it matches neither the 0
// nor the 1 the tests expect.
struct ProcessRun {
    int exitCode = -1;
    QByteArray standardError;
};

// A clean environment plus the given variables, rendering offscreen.
QProcessEnvironment cleanEnvironment(const QStringList& variables)
{
    // Starts empty and not as a copy of the test's own environment, so variables set on the
    // developer's machine cannot change a result.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Splits at the first "=" only: "A=b=c" gives the name "A" and the value "b=c".
    for (const QString& variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    return environment;
}

// True once the file exists; false when the process ends first or 20 s pass.
bool waitForFile(const QString& path, QProcess& process)
{
    for (int waited = 0; waited < 20000; waited += 50) {
        if (QFileInfo::exists(path))
            return true;
        // Also serves as the 50 ms pause between two looks at the file, and ends the wait early if
        // the process has gone.
        if (process.waitForFinished(50))
            return false;
    }
    return false;
}

// Runs the real executable with a clean environment plus the given variables.
ProcessRun runOmbril(const QStringList& variables)
{
    QProcess process;
    process.setProcessEnvironment(cleanEnvironment(variables));
    process.start(QStringLiteral(QUORVEL_EXECUTABLE), {});
    // On a timeout the default result is returned, and the QProcess destructor kills the child.
    if (!process.waitForFinished(20000))
        return {};
    return { process.exitCode(), process.readAllStandardError() };
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file shows up as a failed
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList backups(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("bindings-backup-*.json") }, QDir::Files);
}

} // namespace

TEST(BootstrapProcess, SeedsThenBackfillsThenLeavesTheFileUntouched)
{
    QTemporaryDir dir;
    const QString bindingsDir = QStringLiteral("QUORVEL_BINDINGS_DIR=") + dir.path();
    // The folders a/b do not exist, so the executable must create them to write its process
    // number.
    const QString pidFile = dir.filePath(QStringLiteral("a/b/ombril.pid"));
    const QStringList variables { QStringLiteral("QUORVEL_QUIT_AFTER_BOOTSTRAP=1"), bindingsDir,
        QStringLiteral("QUORVEL_PID_FILE=") + pidFile };
    const QString bindings = dir.filePath(QStringLiteral("bindings.json"));

    ProcessRun run = runOmbril(variables);
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.isEmpty());
    // Counts the text "id" with its quotes, one per binding: the first run writes 8 seeds.
    EXPECT_EQ(readAll(bindings).count("\"id\""), 8);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+\n$"))
                    .match(QString::fromLatin1(readAll(pidFile)))
                    .hasMatch());

    // The second run finds the 8 seeds and adds 3 more, which gives 11.
    EXPECT_EQ(runOmbril(variables).exitCode, 0);
    const QByteArray backfilled = readAll(bindings);
    EXPECT_EQ(backfilled.count("\"id\""), 11);
    const QDateTime modified = QFileInfo(bindings).lastModified();

    // Nothing is left to add, so the third run must not even rewrite the same bytes; the time
    // stamp would show it.
    EXPECT_EQ(runOmbril(variables).exitCode, 0);
    EXPECT_EQ(readAll(bindings), backfilled);
    EXPECT_EQ(QFileInfo(bindings).lastModified(), modified);
}

TEST(BootstrapProcess, CorruptFileFailsWithOneLineAndExactlyOneBackup)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("bindings.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[");
    // Closing flushes the byte to disk before the child process reads the file.
    file.close();
    const QStringList variables { QStringLiteral("QUORVEL_QUIT_AFTER_BOOTSTRAP=1"),
        QStringLiteral("QUORVEL_BINDINGS_DIR=") + dir.path() };
    // Repeated because the same damaged content must be backed up once, not again on every start.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ProcessRun run = runOmbril(variables);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.standardError.startsWith("Quorvel bootstrap smoke failed: "))
            << run.standardError.toStdString();
        // One newline means that the whole error fits on a single line.
        EXPECT_EQ(run.standardError.count('\n'), 1);
    }
    EXPECT_EQ(backups(dir.path()).size(), 1);
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("bindings.json"))), QByteArray("["));
}

TEST(BootstrapProcess, OnlyExactlyOneRunsTheCheckAndAnEmptyDirectoryMeansTheDataFolder)
{
    QTemporaryDir home;
    const QString dataHome = QStringLiteral("XDG_DATA_HOME=") + home.path();
    for (const char* value : { "true", "01", " 1", "" }) {
        // Anything but "1" starts the application itself: it becomes ready and quits on SIGTERM.
        const QString ready
            = home.filePath(QStringLiteral("ready-%1").arg(QLatin1String(value).trimmed().size()));
        // The name uses the trimmed length, so the four values give ready-4, ready-2, ready-1 and
        // ready-0. Removing the file first ensures that only this process can satisfy the wait.
        QFile::remove(ready);
        QProcess process;
        process.setProcessEnvironment(
            cleanEnvironment({ QStringLiteral("QUORVEL_QUIT_AFTER_BOOTSTRAP=") + QLatin1String(value),
                dataHome, QStringLiteral("XDG_CONFIG_HOME=") + home.filePath(QStringLiteral("config")),
                QStringLiteral("QUORVEL_BINDINGS_DIR=") + home.filePath(QStringLiteral("app")),
                QStringLiteral("QUORVEL_APP_DELEGATE_READY_FILE=") + ready }));
        process.start(QStringLiteral(QUORVEL_EXECUTABLE), {});
        ASSERT_TRUE(waitForFile(ready, process)) << value;
        // Sends SIGTERM; the checks below require a normal exit with code 0, so the application
        // has to handle the signal and not die from it.
        process.terminate();
        ASSERT_TRUE(process.waitForFinished(10000)) << value;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << value;
        EXPECT_EQ(process.exitCode(), 0) << value;
        EXPECT_FALSE(process.readAllStandardError().contains("bootstrap")) << value;
    }
    // The runs above were given their own folder, so the data folder must still be untouched. That
    // makes the file found below the work of the last run.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Quorvel/bindings.json"))));

    const ProcessRun run = runOmbril({ QStringLiteral("QUORVEL_QUIT_AFTER_BOOTSTRAP=1"), dataHome,
        QStringLiteral("QUORVEL_BINDINGS_DIR=") });
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QFileInfo folder(home.filePath(QStringLiteral("Quorvel")));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath() + QStringLiteral("/bindings.json")));
    // 0x0077 covers the read, write and execute bits of group and others in Qt's permission flags,
    // so only the owner may enter the folder.
    EXPECT_EQ(folder.permissions() & 0x0077, QFileDevice::Permissions());
}
