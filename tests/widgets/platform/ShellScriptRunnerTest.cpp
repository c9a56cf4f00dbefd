/*
 * Runs real scripts from a temporary folder through the runner and judges them by what they leave
 * behind: a marker file for a script that ran, a message in the fixture's list for one that
 * failed. Scripts run on after the call returns, so those tests pump the event loop until the
 * result appears. The terminal command line is checked as a plain list of arguments, and no
 * terminal is opened.
 */
#include "core/execution/ActionRegistryError.h"
#include "platform/desktop/SystemShellScriptRunner.h"
#include "support/FileContents.h"

#include "support/EventWait.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct ScriptFixture {
    QTemporaryDir root;
    QStringList reports;
    // The callback writes to reports through this, so the list is declared before the runner and
    // outlives it, and the fixture must stay where it was built.
    SystemShellScriptRunner runner { [this](const QString& message) { reports.append(message); } };

    // Written without execute permission: the shell reads it.
    QString script(const QString& name, const QByteArray& body)
    {
        const QString path = root.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(body);
        // The file closes when this function returns, which flushes the body before a caller can
        // run the script.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
};

TEST(SystemShellScriptRunner, RunsAPathWithSpacesAndQuotesAsOneArgument)
{
    ScriptFixture fixture;
    const QString marker = fixture.root.filePath(QStringLiteral("marker"));
    const QString path = fixture.script(QStringLiteral("it's a \"script\"; rm -rf x.sh"),
        "printf ok > '" + QFile::encodeName(marker) + "'\n");
    fixture.runner.run(QUrl::fromLocalFile(path), false);
    // Waits for the content and not just the file, because the shell creates the marker before
    // printf fills it.
    ASSERT_TRUE(processEventsUntil([&] { return fileContents(marker) == "ok"; }));
    EXPECT_TRUE(fixture.reports.isEmpty());
}

TEST(SystemShellScriptRunner, ARelativeNameThatLooksLikeAnOptionRunsAsAScript)
{
    ScriptFixture fixture;
    const QString marker = fixture.root.filePath(QStringLiteral("marker"));
    const QString previous = QDir::currentPath();
    // The script names are relative, so they lead to the files in root only while it is the
    // working directory. That directory belongs to the whole process, hence the restore at the
    // end.
    ASSERT_TRUE(QDir::setCurrent(fixture.root.path()));
    for (const QString& name : { QStringLiteral("--version"), QStringLiteral("-c") }) {
        // Without this the second pass would be satisfied by the marker of the first.
        QFile::remove(marker);
        fixture.script(name, "printf '%s' \"$0\" > '" + QFile::encodeName(marker) + "'\n");
        fixture.runner.run(QUrl::fromLocalFile(name), false);
        ASSERT_TRUE(processEventsUntil([&] {
            return QFile::exists(marker) && !fileContents(marker).isEmpty();
        })) << name.toStdString();
        // $0 is the path the shell was handed. A full path here shows that "-c" reached it as
        // root/-c, which cannot be read as an option.
        EXPECT_EQ(fileContents(marker), QFile::encodeName(fixture.root.filePath(name))) << name.toStdString();
    }
    QDir::setCurrent(previous);
    EXPECT_TRUE(fixture.reports.isEmpty());
}

TEST(SystemShellScriptRunner, ReportsTheExitStatusOfAFailingScriptWhenItEnds)
{
    // A shell killed by a signal is reported as 128 plus the signal's number: KILL is 9, giving
    // 137, and TERM is 15, giving 143.
    const struct {
        const char* body;
        const char* report;
    } cases[] = {
        { "exit 3\n", "Script exited with code 3" },
        { "kill -KILL $$\n", "Script exited with code 137" },
        { "kill -TERM $$\n", "Script exited with code 143" },
    };
    for (const auto& testCase : cases) {
        ScriptFixture fixture;
        fixture.runner.run(QUrl::fromLocalFile(fixture.script(QStringLiteral("s.sh"), testCase.body)), false);
        ASSERT_TRUE(processEventsUntil([&] { return !fixture.reports.isEmpty(); })) << testCase.body;
        EXPECT_EQ(fixture.reports, QStringList { QString::fromLatin1(testCase.report) });
    }
}

TEST(SystemShellScriptRunner, AMissingScriptFailsAndStartsNothingInEitherMode)
{
    ScriptFixture fixture;
    const QString missing = fixture.root.filePath(QStringLiteral("gone.sh"));
    for (const bool inTerminal : { false, true }) {
        try {
            fixture.runner.run(QUrl::fromLocalFile(missing), inTerminal);
            // Records the failure without leaving the loop, so the other mode is still tried.
            ADD_FAILURE() << "no error";
        } catch (const ActionRegistryError& error) {
            EXPECT_EQ(error, ActionRegistryError::openFailed(missing));
        }
    }
}

TEST(SystemShellScriptRunner, OpensTheFirstTerminalFoundWithAnArgumentVector)
{
    const QString script = QStringLiteral("/s/a b'.sh");
    // Builds a program lookup that finds just the given names: a listed one resolves under
    // /usr/bin, another gives an empty string.
    const auto only = [](QStringList present) {
        return [present](const QString& name) {
            return present.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
        };
    };
    // xterm is listed first yet x-terminal-emulator is expected, so the order of preference comes
    // from the runner and not from the lookup.
    EXPECT_EQ(SystemShellScriptRunner::terminalCommand(
                  script, only({ QStringLiteral("xterm"), QStringLiteral("x-terminal-emulator") })),
        (QStringList { QStringLiteral("/usr/bin/x-terminal-emulator"), QStringLiteral("-e"),
            QStringLiteral("/bin/bash"), script }));
    EXPECT_EQ(SystemShellScriptRunner::terminalCommand(script, only({ QStringLiteral("gnome-terminal") })),
        (QStringList { QStringLiteral("/usr/bin/gnome-terminal"), QStringLiteral("--"),
            QStringLiteral("/bin/bash"), script }));
    EXPECT_TRUE(SystemShellScriptRunner::terminalCommand(script, only({})).isEmpty());
}

} // namespace
} // namespace quorvel
