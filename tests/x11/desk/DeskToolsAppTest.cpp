#include "support/FileContents.h"
#include "support/UnansweringDisk.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMultiHash>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <iostream>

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

    // The calculator, by its key, in front with the keyboard.
    void openCalculator()
    {
        key(QStringLiteral("super+k"));
        quint32 calculator = 0;
        ASSERT_TRUE(waitFor([&] { return (calculator = windowTitled(QStringLiteral("Calculator"))) != 0; }))
            << ombril.log().toStdString();
        ASSERT_TRUE(waitFor([&] { return activeWindow() == calculator; }));
    }

    static QByteArray clipboardText()
    {
        return runTool(QStringLiteral("xclip"),
            { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") })
            .output;
    }
};

TEST_F(DeskOmbril, TypingAnExpressionAndReturnPutsItsAnswerOnTheClipboard)
{
    ASSERT_NO_FATAL_FAILURE(openCalculator());
    type(QStringLiteral("1+2*3"));
    key(QStringLiteral("Return"));
    QByteArray clipboard;
    EXPECT_TRUE(waitFor([&] { return (clipboard = clipboardText()) == "7"; })) << clipboard.toStdString();
}

// With no menu bar to hold them, the application menu's keys work in every window: Ctrl+, in
// the calculator opens the settings, Ctrl+Q there quits through the quit gate.
TEST_F(DeskOmbril, CtrlCommaInTheCalculatorOpensTheSettingsAndCtrlQThereQuitsWithStatusZero)
{
    ASSERT_NO_FATAL_FAILURE(openCalculator());
    // The Edit keys still belong to the calculator's field.
    type(QStringLiteral("6*7"));
    key(QStringLiteral("ctrl+a ctrl+x"));
    EXPECT_TRUE(waitFor([] { return clipboardText() == "6*7"; }));

    key(QStringLiteral("ctrl+comma"));
    quint32 settings = 0;
    ASSERT_TRUE(waitFor([&] { return (settings = windowTitled(QStringLiteral("Ombril Settings"))) != 0; }))
        << ombril.log().toStdString();
    ASSERT_TRUE(activate(settings));
    key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(ombril.exitCode(), 0) << ombril.log().toStdString();
}

// The process that made the window: the Markdown editor's, ombril-markdown.
qint64 processOfWindow(quint32 window)
{
    return xdotool({ QStringLiteral("getwindowpid"), QString::number(window) }).toLongLong();
}

// Gone, or ended and not yet reaped by whoever took it over from Ombril.
bool hasEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

// No window shows the file, edited or not: an edited document's window is titled
// "notes.md — Edited", which a wait for "notes.md" alone would take for gone.
bool noWindowShows(const QString& name)
{
    return windowTitled(name + QStringLiteral("( — Edited)?")) == 0;
}

// A second launch with `file`, from the work folder, handing it to the running Ombril.
void launchAgainWith(OmbrilLauncher& ombril, const QString& file)
{
    QProcess second;
    second.setProcessEnvironment(ombril.environment());
    second.setWorkingDirectory(ombril.file(QStringLiteral("work")));
    second.start(QStringLiteral(QUORVEL_EXECUTABLE), { file });
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(second), 0) << second.readAllStandardError().toStdString();
}

// A second launch with a file, from the file's folder; the window that shows it.
quint32 openedBySecondLaunch(OmbrilLauncher& ombril, const QString& name)
{
    ombril.writeFile(QStringLiteral("work/") + name, "# Notes\n");
    launchAgainWith(ombril, name);
    quint32 window = 0;
    EXPECT_TRUE(waitFor([&] { return (window = windowTitled(name)) != 0; })) << ombril.log().toStdString();
    return window;
}

// notes.md, given to a second launch and edited in the editor's window: that window, titled as
// edited, and the editor's process; none on a fault.
struct EditedDocument {
    quint32 window = 0;
    qint64 editor = 0;
};
EditedDocument editedBySecondLaunch(OmbrilLauncher& ombril)
{
    const quint32 window = openedBySecondLaunch(ombril, QStringLiteral("notes.md"));
    const qint64 editor = window ? processOfWindow(window) : 0;
    if (editor <= 0 || !activate(window))
        return {};
    key(QStringLiteral("ctrl+End"));
    type(QStringLiteral("typed before quitting"));
    quint32 edited = 0;
    if (!waitFor([&] { return (edited = windowTitled(QStringLiteral("notes.md — Edited"))) != 0; }))
        return {};
    return { edited, editor };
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
    EXPECT_TRUE(waitFor([] { return noWindowShows(QStringLiteral("notes.md")); }));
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

// How many mapped windows are titled `title` (a pattern, as windowTitled takes it).
qsizetype windowsTitled(const QString& title)
{
    return windows({ QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                       QLatin1Char('^') + title + QLatin1Char('$') })
        .size();
}

// An editor stopped (or hung in a save) keeps its window, and the next file still shows at once
// in a new editor. Let go, the stopped one still holds its document and does not open the file
// it was too late for.
TEST_F(DeskOmbril, AFileAskedForWhileTheEditorIsStoppedShowsInANewEditorAtOnce)
{
    const quint32 window = openedBySecondLaunch(ombril, QStringLiteral("notes.md"));
    ASSERT_NE(window, 0u);
    const qint64 stopped = processOfWindow(window);
    ASSERT_GT(stopped, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(stopped), SIGSTOP), 0);
    qint64 fresh = 0;
    const auto endEditors = qScopeGuard([&] {
        ::kill(static_cast<pid_t>(stopped), SIGCONT);
        ::kill(static_cast<pid_t>(stopped), SIGKILL);
        if (fresh > 0)
            ::kill(static_cast<pid_t>(fresh), SIGKILL);
    });

    ombril.writeFile(QStringLiteral("work/later.md"), "# Later\n");
    QElapsedTimer asked;
    asked.start();
    launchAgainWith(ombril, QStringLiteral("later.md"));
    quint32 later = 0;
    EXPECT_TRUE(waitFor([&] { return (later = windowTitled(QStringLiteral("later.md"))) != 0; }, 5000))
        << ombril.log().toStdString();
    std::cout << "later.md showed " << asked.elapsed() << " ms after its launch, its editor stopped\n";
    ASSERT_NE(later, 0u);
    fresh = processOfWindow(later);
    EXPECT_NE(fresh, stopped);
    EXPECT_EQ(windowTitled(QStringLiteral("notes.md")), window);
    EXPECT_TRUE(ombril.log().contains("left running with its windows")) << ombril.log().toStdString();

    ASSERT_EQ(::kill(static_cast<pid_t>(stopped), SIGCONT), 0);
    EXPECT_TRUE(holdsFor(
        [&] {
            return windowTitled(QStringLiteral("notes.md")) == window
                && windowsTitled(QStringLiteral("later.md")) == 1;
        },
        2000));
    EXPECT_FALSE(hasEnded(stopped));
}

// A file on a mount that stopped answering, its window closed while it was being opened: the
// editor's read stays in the kernel, where no signal ends it, and so does the editor's process
// after it has ended. A later file still opens in a window.
TEST_F(DeskOmbril, AnEditorLeftWithAReadThatNeverAnswersKeepsNoLaterFileFromOpening)
{
    // Longer than every wait here: a fault waits for the disk and fails, rather than passing late.
    UnansweringDisk disk(60);
    if (!disk.mounted())
        GTEST_SKIP() << "FUSE cannot be mounted here";
    ombril.writeFile(QStringLiteral("work/.keep"), "");
    launchAgainWith(ombril, disk.filePath(QStringLiteral("stuck-wide2.md")));
    quint32 opening = 0;
    ASSERT_TRUE(waitFor([&] { return (opening = windowTitled(QStringLiteral("Untitled"))) != 0; }))
        << ombril.log().toStdString();
    const qint64 editor = processOfWindow(opening);
    // Closed before the disk has the read, the editor would end clean, and nothing be tried.
    ASSERT_TRUE(waitFor([&] { return disk.callsHeld() > 0; }));
    ASSERT_TRUE(activate(opening));
    key(QStringLiteral("alt+F4"));
    ASSERT_TRUE(waitFor([] { return windowTitled(QStringLiteral("Untitled")) == 0; }));
    // The editor has ended, but its read still holds it in place.
    EXPECT_TRUE(waitFor([&] { return hasEnded(editor); })) << ombril.log().toStdString();
    EXPECT_GE(
        QDir(QStringLiteral("/proc/%1/task").arg(editor)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
        2);

    const quint32 later = openedBySecondLaunch(ombril, QStringLiteral("later.md"));
    ASSERT_NE(later, 0u) << ombril.log().toStdString();
    EXPECT_NE(processOfWindow(later), editor);
}

// The editor takes the question over at once: Ombril ends without waiting for the user, whose
// question stays on screen with the text until answered.
TEST_F(DeskOmbril, AQuitWithAnEditedDocumentEndsOmbrilAtOnceAndTheQuestionKeepsTheTextUntilSaved)
{
    const EditedDocument document = editedBySecondLaunch(ombril);
    ASSERT_NE(document.window, 0u) << ombril.log().toStdString();
    const qint64 editor = document.editor;

    QProcess& app = ombril.process();
    QElapsedTimer quitting;
    quitting.start();
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    ASSERT_TRUE(waitFor([&] { return app.state() == QProcess::NotRunning; })) << ombril.log().toStdString();
    const qint64 took = quitting.elapsed();
    std::cout << "Ombril ended " << took << " ms after SIGTERM with an edited document\n";
    EXPECT_LT(took, 1500);
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_FALSE(ombril.log().contains("no answer to the quit")) << ombril.log().toStdString();
    EXPECT_FALSE(ombril.log().contains("took too long")) << ombril.log().toStdString();

    quint32 question = 0;
    ASSERT_TRUE(waitFor(
        [&] { return (question = windowTitled(QStringLiteral("Save changes before closing\\?"))) != 0; }));
    EXPECT_TRUE(holdsFor([] { return windowTitled(QStringLiteral("notes.md — Edited")) != 0; }, 500));
    const QString notes = ombril.file(QStringLiteral("work/notes.md"));
    EXPECT_EQ(fileContents(notes), "# Notes\n");
    ASSERT_TRUE(activate(question));
    key(QStringLiteral("Return")); // Save, the default answer
    // The save lands a moment later, beside a busy disk more than a second later; the editor
    // ends once it has, with its window.
    const QByteArray saved = "# Notes\ntyped before quitting";
    EXPECT_TRUE(waitFor([&] { return fileContents(notes) == saved || hasEnded(editor); }));
    EXPECT_EQ(fileContents(notes), saved);
    EXPECT_TRUE(waitFor([] { return noWindowShows(QStringLiteral("notes.md")); }));
}

// The editor's window, a window of Ombril's to the user, has the application menu's keys too:
// Ctrl+, there brings Ombril's settings in front with the keyboard, and Ctrl+Q there quits
// Ombril, the editor asking about its unsaved text as at any quit.
TEST_F(DeskOmbril, CtrlCommaInTheEditorShowsTheSettingsAndCtrlQThereQuitsOmbril)
{
    const EditedDocument document = editedBySecondLaunch(ombril);
    ASSERT_NE(document.window, 0u) << ombril.log().toStdString();
    const qint64 editor = document.editor;

    key(QStringLiteral("ctrl+comma"));
    quint32 settings = 0;
    ASSERT_TRUE(waitFor([&] { return (settings = windowTitled(QStringLiteral("Ombril Settings"))) != 0; }))
        << ombril.log().toStdString();
    EXPECT_TRUE(waitFor([&] { return activeWindow() == settings; }));

    ASSERT_TRUE(activate(document.window));
    key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(ombril.exitCode(), 0) << ombril.log().toStdString();
    quint32 question = 0;
    ASSERT_TRUE(waitFor(
        [&] { return (question = windowTitled(QStringLiteral("Save changes before closing\\?"))) != 0; }));
    ASSERT_TRUE(activate(question));
    key(QStringLiteral("Return")); // Save, the default answer
    const QString notes = ombril.file(QStringLiteral("work/notes.md"));
    EXPECT_TRUE(waitFor([&] { return fileContents(notes) == "# Notes\ntyped before quitting"; }));
    EXPECT_TRUE(waitFor([&] { return hasEnded(editor); }));
}

// The process and every process it started, theirs too (the editor's browser engine helpers).
QList<qint64> processFamily(qint64 pid)
{
    QMultiHash<qint64, qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (entry.toLongLong() <= 0 || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        children.insert(
            line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLongLong(), entry.toLongLong());
    }
    QList<qint64> family { pid };
    for (qsizetype i = 0; i < family.size(); ++i)
        family += children.values(family[i]);
    return family;
}

// Ombril quits at several moments after a clean document came up in the editor: its last word
// may find Ombril there or already gone. Each time the editor ends with its browser engine's
// helpers; none is left running without a window.
TEST_F(DeskOmbril, AQuitWithACleanDocumentOpenLeavesNothingOfTheEditorRunning)
{
    QProcess& app = ombril.process();
    for (const int quitAfter : { 0, 300, 1000, 0, 300, 1000 }) {
        SCOPED_TRACE(quitAfter);
        if (app.state() == QProcess::NotRunning) {
            ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
        }
        const quint32 window = openedBySecondLaunch(ombril, QStringLiteral("notes.md"));
        ASSERT_NE(window, 0u);
        const QList<qint64> editor = processFamily(processOfWindow(window));
        ASSERT_GT(editor.value(0), 0);
        QTest::qWait(quitAfter);

        ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
        ASSERT_TRUE(waitFor([&] { return app.state() == QProcess::NotRunning; }))
            << ombril.log().toStdString();

        const bool ended
            = waitFor([&] { return std::all_of(editor.begin(), editor.end(), hasEnded); }, 10000);
        EXPECT_TRUE(ended) << "editor " << editor.value(0) << " still running";
        if (!ended) {
            // Left behind, it would hold the next round's window.
            for (const qint64 pid : editor)
                ::kill(static_cast<pid_t>(pid), SIGKILL);
            EXPECT_TRUE(waitFor([] { return windowTitled(QStringLiteral("notes.md")) == 0; }));
        }
    }
}

// Stops the editor process, asks Ombril to quit and continues the editor once Ombril has ended;
// the milliseconds Ombril took to end, or -1 when it did not end in time.
qint64 quitWithTheEditorStopped(OmbrilLauncher& ombril, qint64 editor)
{
    EXPECT_EQ(::kill(static_cast<pid_t>(editor), SIGSTOP), 0);
    QProcess& app = ombril.process();
    QElapsedTimer quitting;
    quitting.start();
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    const bool ended = waitFor([&] { return app.state() == QProcess::NotRunning; }, 10000);
    const qint64 took = quitting.elapsed();
    EXPECT_EQ(::kill(static_cast<pid_t>(editor), SIGCONT), 0);
    if (!ended)
        return -1;
    std::cout << "Ombril ended " << took << " ms after SIGTERM with its editor stopped\n";
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_FALSE(ombril.log().contains("took too long")) << ombril.log().toStdString();
    EXPECT_TRUE(
        ombril.log().contains("Quorvel Markdown editor: no answer to the quit; the editor is left running"))
        << ombril.log().toStdString();
    return took;
}

TEST_F(DeskOmbril, AStoppedEditorWithNothingUnsavedHoldsTheQuitForAtMostTwoSeconds)
{
    const quint32 window = openedBySecondLaunch(ombril, QStringLiteral("notes.md"));
    ASSERT_NE(window, 0u);
    const qint64 took = quitWithTheEditorStopped(ombril, processOfWindow(window));
    EXPECT_GE(took, 0) << ombril.log().toStdString();
    EXPECT_LT(took, 3000);
    // Continued, it finds Ombril gone and ends with its window, which holds nothing to keep.
    EXPECT_TRUE(waitFor([] { return windowTitled(QStringLiteral("notes.md")) == 0; }));
}

TEST_F(DeskOmbril, AStoppedEditorWithUnsavedTextKeepsItAfterOmbrilEnds)
{
    const quint32 window = openedBySecondLaunch(ombril, QStringLiteral("notes.md"));
    ASSERT_NE(window, 0u);
    const qint64 editor = processOfWindow(window);
    ASSERT_TRUE(activate(window));
    key(QStringLiteral("ctrl+End"));
    type(QStringLiteral("typed before quitting"));
    ASSERT_TRUE(waitFor([] { return windowTitled(QStringLiteral("notes.md — Edited")) != 0; }));

    EXPECT_GE(quitWithTheEditorStopped(ombril, editor), 0) << ombril.log().toStdString();
    // Continued, it still holds the text and asks about it; nothing was written over the file.
    EXPECT_TRUE(holdsFor([] { return windowTitled(QStringLiteral("notes.md — Edited")) != 0; }, 1500));
    EXPECT_EQ(fileContents(ombril.file(QStringLiteral("work/notes.md"))), "# Notes\n");
    ::kill(static_cast<pid_t>(editor), SIGKILL);
    EXPECT_TRUE(waitFor([] { return noWindowShows(QStringLiteral("notes.md")); }));
}

} // namespace
