#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The command line of the real executable: options answer at once and start nothing, and "--"
// lets a file whose name begins with "-" through.
namespace {

struct Finished {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

Finished run(const QProcessEnvironment& environment, const QStringList& arguments, const QString& folder = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(QUORVEL_EXECUTABLE), arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
}

// Each option's exit status and what it writes; the one for a start is never reached.
void expectAnswered(const QProcessEnvironment& environment)
{
    const QByteArray usage = "Usage: ombril [FILE…]\n";
    const struct {
        QStringList arguments;
        int exitCode;
        QString output;
        QByteArray errors;
    } rows[] = {
        { { QStringLiteral("--help") }, 0, QStringLiteral("^Usage: ombril \\[FILE…\\]\n(.+\n)+"), {} },
        { { QStringLiteral("--version") }, 0, QStringLiteral("^Ombril \\d+\\.\\d+\\.\\d+\n$"), {} },
        { { QStringLiteral("notes.md"), QStringLiteral("--bogus") }, 2, QStringLiteral("^$"),
            "ombril: unknown option --bogus\n" + usage },
        { { QStringLiteral("-session") }, 2, QStringLiteral("^$"),
            "ombril: option -session needs a value\n" + usage },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.join(QLatin1Char(' ')).toStdString());
        const Finished finished = run(environment, row.arguments);
        EXPECT_EQ(finished.exitCode, row.exitCode);
        EXPECT_TRUE(QRegularExpression(row.output).match(QString::fromUtf8(finished.output)).hasMatch())
            << finished.output.toStdString();
        if (row.errors.isEmpty())
            EXPECT_EQ(finished.errors, QByteArray()) << finished.errors.toStdString();
        else
            EXPECT_TRUE(finished.errors.startsWith(row.errors)) << finished.errors.toStdString();
    }
}

// A copy that runs offscreen with its own folders, and opens files in a stand-in editor that
// records them in "editor-received".
QProcessEnvironment runningCopyEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), home.filePath(QStringLiteral("data")));
    environment.insert(
        QStringLiteral("QUORVEL_MARKDOWN_EDITOR"), QStringLiteral(QUORVEL_FAKE_MARKDOWN_EDITOR));
    environment.insert(
        QStringLiteral("FAKE_EDITOR_RECORD"), home.filePath(QStringLiteral("editor-received")));
    QDir().mkpath(home.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return environment;
}

// Whether the copy started with `arguments` runs and has written its ready file.
bool startRunningCopy(QProcess& running, const QProcessEnvironment& environment, const QStringList& arguments,
    const QString& ready)
{
    QProcessEnvironment runningEnvironment = environment;
    runningEnvironment.insert(QStringLiteral("QUORVEL_APP_DELEGATE_READY_FILE"), ready);
    running.setProcessEnvironment(runningEnvironment);
    running.start(QStringLiteral(QUORVEL_EXECUTABLE), arguments);
    bool isReady = false;
    for (int waited = 0; waited < 20000 && !isReady; waited += 50)
        isReady = QFileInfo::exists(ready) || running.waitForFinished(50);
    return isReady && running.state() == QProcess::Running;
}

} // namespace

TEST(CommandLineProcess, OptionsAnswerWithoutADisplay)
{
    QTemporaryDir home;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), home.filePath(QStringLiteral("bindings")));
    expectAnswered(environment);
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("bindings"))));
}

TEST(CommandLineProcess, OptionsReachNoRunningCopyAndAFileAfterTheEndOfOptionsIsOpened)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = runningCopyEnvironment(home);
    const QString received = home.filePath(QStringLiteral("editor-received"));
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("work"))));
    QProcess running;
    ASSERT_TRUE(startRunningCopy(running, environment, {}, home.filePath(QStringLiteral("ready"))))
        << running.readAllStandardError().toStdString();

    expectAnswered(environment);
    // Qt would take this name for its own option, were it handed to it.
    const Finished handed = run(environment, { QStringLiteral("--"), QStringLiteral("-reverse") },
        home.filePath(QStringLiteral("work")));
    EXPECT_EQ(handed.exitCode, 0) << handed.errors.toStdString();
    const QByteArray file = QFile::encodeName(home.filePath(QStringLiteral("work/-reverse")));
    QByteArray receivedLines;
    for (int waited = 0; waited < 20000 && !receivedLines.contains(file); waited += 50) {
        running.waitForFinished(50);
        QFile lines(received);
        if (lines.open(QIODevice::ReadOnly))
            receivedLines = lines.readAll();
    }
    running.terminate();
    EXPECT_TRUE(running.waitForFinished(10000));
    const QByteArray log = running.readAllStandardError();
    EXPECT_TRUE(receivedLines.contains(file)) << receivedLines.toStdString() << log.toStdString();
    EXPECT_EQ(log.count("request from a second launch"), 1) << log.toStdString();
}

// The command a session manager restarts Ombril by: with no Ombril running it starts as any start
// does; with one running it ends at once and hands nothing over, so a restored session neither
// starts a second copy nor brings up the panel.
TEST(CommandLineProcess, ASessionManagersStartStartsOmbrilOnceAndHandsNothingOver)
{
    QTemporaryDir home;
    const QProcessEnvironment environment = runningCopyEnvironment(home);
    QProcess running;
    ASSERT_TRUE(startRunningCopy(running, environment,
        { QStringLiteral("-session"), QStringLiteral("1f2e_1") }, home.filePath(QStringLiteral("ready"))))
        << running.readAllStandardError().toStdString();

    const Finished restored = run(environment,
        { QStringLiteral("-session"), QStringLiteral("1f2e_2"), QStringLiteral("notes.md") }, home.path());
    EXPECT_EQ(restored.exitCode, 0) << restored.errors.toStdString();
    EXPECT_EQ(restored.errors, QByteArray());
    // A request handed over later is answered after any the first would have handed over.
    const Finished reopened = run(environment, {});
    EXPECT_EQ(reopened.exitCode, 0) << reopened.errors.toStdString();
    QByteArray log;
    for (int waited = 0; waited < 20000 && !log.contains("request from a second launch"); waited += 50) {
        running.waitForFinished(50);
        log += running.readAllStandardError();
    }
    running.terminate();
    EXPECT_TRUE(running.waitForFinished(10000));
    log += running.readAllStandardError();
    EXPECT_EQ(log.count("request from a second launch"), 1) << log.toStdString();
    EXPECT_TRUE(log.contains("request from a second launch: reopen")) << log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("editor-received"))));
}
