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

// The process that made the window: the Markdown editor's, ombril-markdown.
qint64 processOfWindow(quint32 window)
{
    return xdotool({ QStringLiteral("getwindowpid"), QString::number(window) }).toLongLong();
}

// A second launch with a file, from the file's folder; the window that shows it.
quint32 openedBySecondLaunch(OmbrilLauncher& ombril, const QString& name)
{
    ombril.writeFile(QStringLiteral("work/") + name, "# Notes\n");
    QProcess second;
    second.setProcessEnvironment(ombril.environment());
    second.setWorkingDirectory(ombril.file(QStringLiteral("work")));
    second.start(QStringLiteral(QUORVEL_EXECUTABLE), { name });
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(second), 0) << second.readAllStandardError().toStdString();
    quint32 window = 0;
    EXPECT_TRUE(waitFor([&] { return (window = windowTitled(name)) != 0; })) << ombril.log().toStdString();
    return window;
}

TEST_F(DeskOmbril, AFileGivenToASecondLaunchOpensInTheEditorProcessAndIsEdited)
{
    const quint32 window = openedBySecondLaunch(ombril, QStringLiteral("notes.md"));
    ASSERT_NE(window, 0u);
    const qint64 editor = processOfWindow(window);
    EXPECT_NE(editor, 0);
    EXPECT_NE(editor, ombril.process().processId());

    ASSERT_TRUE(activate(window));
    type(QStringLiteral("more"));
    EXPECT_TRUE(waitFor([&] { return windowTitled(QStringLiteral("notes.md — Edited")) != 0; }));
    EXPECT_TRUE(ombril.process().state() == QProcess::Running);

    // An editor holding unsaved text outlives Ombril on purpose; this one must not reach the next
    // test, which would find its window first.
    ::kill(static_cast<pid_t>(editor), SIGKILL);
    EXPECT_TRUE(waitFor([&] { return windowTitled(QStringLiteral("notes.md")) == 0; }));
}

TEST_F(DeskOmbril, AnEditorThatDiesLeavesOmbrilRunningSaysSoOnceAndANewOneServesTheNextFile)
{
    const quint32 window = openedBySecondLaunch(ombril, QStringLiteral("notes.md"));
    ASSERT_NE(window, 0u);
    const qint64 editor = processOfWindow(window);
    ASSERT_GT(editor, 0);

    ::kill(static_cast<pid_t>(editor), SIGKILL);

    const QString stopped = QStringLiteral("The Markdown editor stopped unexpectedly.");
    EXPECT_TRUE(waitFor([&] { return windowTitled(stopped) != 0; })) << ombril.log().toStdString();
    EXPECT_TRUE(ombril.process().state() == QProcess::Running);
    EXPECT_EQ(ombril.log().count("Quorvel Markdown editor: stopped unexpectedly"), 1);

    const quint32 again = openedBySecondLaunch(ombril, QStringLiteral("later.md"));
    ASSERT_NE(again, 0u);
    EXPECT_NE(processOfWindow(again), editor);
    EXPECT_EQ(windows({ QStringLiteral("--onlyvisible"), QStringLiteral("--name"), stopped }).size(), 1);
}

TEST_F(DeskOmbril, AQuitWithAnEditedDocumentAsksAndSaveKeepsTheText)
{
    const quint32 window = openedBySecondLaunch(ombril, QStringLiteral("notes.md"));
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(activate(window));
    key(QStringLiteral("ctrl+End"));
    type(QStringLiteral("typed before quitting"));
    ASSERT_TRUE(waitFor([] { return windowTitled(QStringLiteral("notes.md — Edited")) != 0; }));

    QProcess& app = ombril.process();
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    quint32 question = 0;
    ASSERT_TRUE(waitFor([&] {
        return (question = windowTitled(QStringLiteral("Save changes before closing\\?"))) != 0;
    })) << ombril.log().toStdString();
    // The question holds the quit for as long as it stays open.
    EXPECT_TRUE(holdsFor([&] { return app.state() == QProcess::Running; }, 1000));
    ASSERT_TRUE(activate(question));
    key(QStringLiteral("Return")); // Save, the default answer
    ASSERT_TRUE(waitFor([&] { return app.state() == QProcess::NotRunning; })) << ombril.log().toStdString();
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_FALSE(ombril.log().contains("took too long")) << ombril.log().toStdString();
    EXPECT_EQ(fileContents(ombril.file(QStringLiteral("work/notes.md"))), "# Notes\ntyped before quitting");
}

} // namespace
