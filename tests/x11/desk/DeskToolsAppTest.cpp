#include "support/FileContents.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>

// The real ombril process with the calculator on Super+K.
namespace {

using namespace x11kit;

// Opens the file of ombril's "work" folder in the running editor through a second launch.
bool openInRunningEditor(OmbrilLauncher& ombril, const QString& name)
{
    QProcess second;
    second.setProcessEnvironment(ombril.environment());
    second.setWorkingDirectory(ombril.file(QStringLiteral("work")));
    second.start(QStringLiteral(QUORVEL_EXECUTABLE), { name });
    // The editor's web view starts slowly on a busy machine.
    return OmbrilLauncher::exitCodeOf(second) == 0 && waitFor([&] { return windowTitled(name) != 0; }, 60000);
}

struct DeskOmbril : ::testing::Test {
    OmbrilLauncher ombril;

    void SetUp() override
    {
        ombril.acceptSyntheticModifiers();
        ombril.writeBindings(R"([
  {"directKey": "k", "globalTrigger": true, "id": "key-k", "kind": "builtInAction", "subtitle": "",
   "target": "openCalculator", "title": "Calculator", "trigger": ""}
])");
        ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    }

    void TearDown() override { ombril.stop(); }
};

TEST_F(DeskOmbril, TypingAnExpressionAndReturnPutsItsAnswerOnTheClipboard)
{
    key(QStringLiteral("super+k"));
    quint32 calculator = 0;
    ASSERT_TRUE(waitFor([&] { return (calculator = windowTitled(QStringLiteral("Calculator"))) != 0; }))
        << ombril.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return activeWindow() == calculator; }));
    type(QStringLiteral("1+2*3"));
    key(QStringLiteral("Return"));
    QByteArray clipboard;
    EXPECT_TRUE(waitFor([&] {
        clipboard = runTool(QStringLiteral("xclip"),
            { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") })
                        .output;
        return clipboard == "7";
    })) << clipboard.toStdString();
}

TEST_F(DeskOmbril, AFileGivenToASecondLaunchOpensInTheRunningEditor)
{
    ombril.writeFile(QStringLiteral("work/notes.md"), "# Notes\n");
    EXPECT_TRUE(openInRunningEditor(ombril, QStringLiteral("notes.md"))) << ombril.log().toStdString();
    EXPECT_TRUE(ombril.process().state() == QProcess::Running);
}

TEST_F(DeskOmbril, AQuitWithAnEditedDocumentAsksAndSaveKeepsTheText)
{
    ombril.writeFile(QStringLiteral("work/notes.md"), "# Notes\n");
    ASSERT_TRUE(openInRunningEditor(ombril, QStringLiteral("notes.md"))) << ombril.log().toStdString();
    ASSERT_TRUE(activate(windowTitled(QStringLiteral("notes.md"))));
    key(QStringLiteral("ctrl+End"));
    type(QStringLiteral("typed before quitting"));
    ASSERT_TRUE(waitFor([] { return windowTitled(QStringLiteral("notes.md — Edited")) != 0; }));

    QProcess& app = ombril.process();
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    quint32 question = 0;
    ASSERT_TRUE(waitFor([&] {
        // By its start: the title's question mark would be a pattern character.
        const QList<quint32> found = windows({ QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^Save changes before closing") });
        question = found.isEmpty() ? 0 : found.first();
        return question != 0;
    })) << ombril.log().toStdString();
    // The question holds the quit however long it stays open.
    EXPECT_TRUE(holdsFor([&] { return app.state() == QProcess::Running; }, 1500));
    ASSERT_TRUE(activate(question));
    key(QStringLiteral("Return")); // Save, the default
    ASSERT_TRUE(waitFor([&] { return app.state() == QProcess::NotRunning; }));
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_FALSE(ombril.log().contains("took too long")) << ombril.log().toStdString();
    EXPECT_EQ(fileContents(ombril.file(QStringLiteral("work/notes.md"))), "# Notes\ntyped before quitting");
}

} // namespace
