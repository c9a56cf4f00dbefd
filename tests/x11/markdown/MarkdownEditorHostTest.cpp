#include "app/markdown/MarkdownEditorHost.h"
#include "app/channel/LineChannel.h"
#include "app/channel/MarkdownEditorMessage.h"
#include "app/markdown/MarkdownWindow.h"
#include "core/l10n/L10n.h"
#include "support/EventWait.h"
#include "support/FileContents.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <sys/socket.h>

using namespace quorvel;

namespace {

using Kind = MarkdownEditorMessage::Kind;

// The editor process's host on one end of a socket pair, Ombril played by the test on the other.
class MarkdownEditorHostTest : public ::testing::Test {
protected:
    MarkdownEditorHostTest()
    {
        prompts.askToSave
            = [](QWidget*, const QString&, const QString&) { return MarkdownPrompts::Decision::cancel; };
        prompts.askToSaveBeforeQuit = [this](QWidget*, const QString&, const QString&) {
            ++quitQuestions;
            if (whileQuestionOpen)
                whileQuestionOpen();
            return quitDecision;
        };
        prompts.alert = [this](QWidget*, const QString& message, const QString&) { alerts.append(message); };
        prompts.chooseOpenPath = MarkdownPrompts::dialogs().chooseOpenPath;
        // The panel is answered once what happens while it is open has happened.
        prompts.chooseSavePath = [this](QWidget*, const QString&) {
            if (whileSavePanelOpen)
                whileSavePanelOpen();
            return nextSavePath;
        };
        connectOmbril();
    }
    ~MarkdownEditorHostTest() override { L10n::setCurrent(ResolvedAppLanguage::english); }

    // A new editor host and its Ombril, greeted.
    void connectOmbril()
    {
        replies.clear();
        ombril.reset();
        host.reset();
        int ends[2];
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends);
        host = std::make_unique<MarkdownEditorHost>(ends[0], prompts);
        ombril = std::make_unique<LineChannel>(ends[1], MarkdownEditorMessage::maximumEncodedSize);
        QObject::connect(ombril.get(), &LineChannel::lineReceived, [this](const QByteArray& line) {
            if (const std::optional<MarkdownEditorMessage> message
                = MarkdownEditorMessage::decode(line).message)
                replies.append(*message);
        });
        send(setup({}, MarkdownEditorMessage::protocolVersion));
    }

    void send(const MarkdownEditorMessage& message) { ombril->send(message.encoded()); }

    static MarkdownEditorMessage setup(const QStringList& recents, int version)
    {
        MarkdownEditorMessage setup { Kind::setup, recents, QStringLiteral("en") };
        setup.version = version;
        return setup;
    }

    // The next reply of that kind, waiting for it.
    std::optional<MarkdownEditorMessage> reply(Kind kind)
    {
        QSignalSpy lines(ombril.get(), &LineChannel::lineReceived);
        for (int waits = 0; waits < 50; ++waits) {
            for (qsizetype i = 0; i < replies.size(); ++i) {
                if (replies[i].kind == kind)
                    return replies.takeAt(i);
            }
            lines.wait(200);
        }
        return std::nullopt;
    }

    MarkdownWindow& presentedWindow()
    {
        send({ Kind::present });
        EXPECT_TRUE(reply(Kind::shown));
        return *host->window();
    }

    static bool hasButtonReading(const QWidget& window, L10nKey key, ResolvedAppLanguage language)
    {
        const QString text = L10n::string(key, language);
        const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
        return std::any_of(buttons.begin(), buttons.end(),
            [&](const QPushButton* button) { return button->text() == text; });
    }

    // Ombril asks before it quits and leaves, without waiting for the answer (its wait for it is
    // bounded).
    void quitOmbril()
    {
        send({ Kind::askBeforeQuit });
        ombril.reset();
    }

    // Events for up to a second, or until the host says the editor may end.
    void runUnlessFinished() { QSignalSpy(host.get(), &MarkdownEditorHost::finished).wait(1000); }

    MarkdownPrompts prompts;
    int quitQuestions = 0;
    MarkdownPrompts::Decision quitDecision = MarkdownPrompts::Decision::discard;
    std::function<void()> whileQuestionOpen;
    QString nextSavePath;
    std::function<void()> whileSavePanelOpen;
    QStringList alerts;
    std::unique_ptr<MarkdownEditorHost> host;
    std::unique_ptr<LineChannel> ombril;
    QList<MarkdownEditorMessage> replies;
};

TEST_F(MarkdownEditorHostTest, AnEditedDocumentStaysThroughALanguageChangeAsItWasBuilt)
{
    QPointer<MarkdownWindow> window = &presentedWindow();
    window->editor().insertPlainText(QStringLiteral("unsaved draft"));

    send({ Kind::language, {}, QStringLiteral("zh-Hans") });
    QSignalSpy(ombril.get(), &LineChannel::lineReceived).wait(300);

    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->editor().toPlainText(), QStringLiteral("unsaved draft"));
    EXPECT_EQ(L10n::current(), ResolvedAppLanguage::simplifiedChinese);
    EXPECT_TRUE(hasButtonReading(*window, L10nKey::mdSave, ResolvedAppLanguage::english));
}

TEST_F(MarkdownEditorHostTest, ACleanWindowGoesAtALanguageChangeAndTheHostEndsOnceOmbrilAgrees)
{
    presentedWindow();
    QSignalSpy finished(host.get(), &MarkdownEditorHost::finished);

    send({ Kind::language, {}, QStringLiteral("zh-Hans") });
    const std::optional<MarkdownEditorMessage> idle = reply(Kind::idle);

    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->handled, 3) << "setup, present and the language change";
    EXPECT_EQ(host->window(), nullptr);
    EXPECT_TRUE(finished.isEmpty());
    send({ Kind::end });
    EXPECT_TRUE(finished.wait(5000));
}

TEST_F(MarkdownEditorHostTest, TheKeyHidesTheWindowInFrontAndBringsItBack)
{
    const quint32 id = static_cast<quint32>(presentedWindow().winId());

    MarkdownEditorMessage fromItself { Kind::toggle };
    fromItself.window = id;
    send(fromItself);
    ASSERT_TRUE(reply(Kind::hidden));
    EXPECT_FALSE(host->window()->isVisible());

    send({ Kind::toggle });
    const std::optional<MarkdownEditorMessage> shown = reply(Kind::shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->window, id);
    EXPECT_TRUE(host->window()->isVisible());
}

// Ombril's quit is answered before the user is asked anything, so that Ombril need not wait for
// the user: with nothing to keep at once, and with edited text or an open file panel while they
// are still on screen.
TEST_F(MarkdownEditorHostTest, TheQuitIsAnsweredWhileTheUserIsStillAsked)
{
    QTemporaryDir folder;
    enum class Open { nothing, question, savePanel };
    struct Case {
        const char* name;
        bool presented;
        bool edited;
        Open openAtTheAnswer;
        int questions;
    };
    const Case cases[] = {
        { "no window", false, false, Open::nothing, 0 },
        { "nothing unsaved", true, false, Open::nothing, 0 },
        { "edited text", true, true, Open::question, 1 },
        { "a Save As panel of edited text", true, true, Open::savePanel, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connectOmbril();
        quitQuestions = 0;
        nextSavePath = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".md"));
        std::optional<MarkdownEditorMessage> answer;
        Open openAtTheAnswer = Open::nothing;
        // Taken where it is first seen: inside the prompt that is open then, or after the quit.
        const auto takeAnswer = [&](Open open) {
            processEventsUntil([&] {
                for (qsizetype i = 0; !answer && i < replies.size(); ++i) {
                    if (replies[i].kind == Kind::quitAnswer) {
                        answer = replies.takeAt(i);
                        openAtTheAnswer = open;
                    }
                }
                return answer.has_value();
            });
        };
        whileQuestionOpen = [&] { takeAnswer(Open::question); };
        whileSavePanelOpen = [&] {
            send({ Kind::askBeforeQuit });
            takeAnswer(Open::savePanel);
        };
        if (c.presented)
            presentedWindow();
        if (c.edited)
            host->window()->editor().insertPlainText(QStringLiteral("draft"));

        if (c.openAtTheAnswer == Open::savePanel)
            host->window()->saveAs();
        else
            send({ Kind::askBeforeQuit });
        takeAnswer(Open::nothing);

        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->approved);
        EXPECT_EQ(openAtTheAnswer, c.openAtTheAnswer);
        EXPECT_EQ(quitQuestions, c.questions);
        whileQuestionOpen = nullptr;
        whileSavePanelOpen = nullptr;
    }
}

TEST_F(MarkdownEditorHostTest, OnceTheQuitQuestionIsAnsweredTheWindowGoesWithOmbril)
{
    presentedWindow().editor().insertPlainText(QStringLiteral("draft"));
    send({ Kind::askBeforeQuit });
    ASSERT_TRUE(reply(Kind::quitAnswer));
    QSignalSpy finished(host.get(), &MarkdownEditorHost::finished);

    ombril.reset();

    EXPECT_TRUE(finished.wait(5000));
    EXPECT_EQ(host->window(), nullptr);
}

// Ombril, its quit answered, ends while the clean window is still closing: the editor's word that
// its window is gone finds nobody to read it, and the editor ends all the same.
TEST_F(MarkdownEditorHostTest, AWindowClosingAsOmbrilEndsStillEndsTheEditor)
{
    MarkdownWindow& window = presentedWindow();
    QSignalSpy finished(host.get(), &MarkdownEditorHost::finished);
    QObject::connect(&window, &MarkdownWindow::closedClean, [this] { ombril.reset(); });

    send({ Kind::askBeforeQuit });

    EXPECT_TRUE(finished.wait(5000));
    EXPECT_EQ(host->window(), nullptr);
}

// Ombril quits (asking, then gone) while a file it asked for is still being read: the window waits
// for the read, so that what the read brings, an alert among it, finds the window it is for
// (closed before, the window was deleted under the alert's own event loop); then it goes and the
// editor ends.
TEST_F(MarkdownEditorHostTest, AFileStillReadWhenOmbrilQuitsIsSettledBeforeTheWindowGoes)
{
    enum class ReadEnds { unreadable, read, cancelled };
    const std::pair<const char*, ReadEnds> cases[] = {
        { "a file that cannot be read", ReadEnds::unreadable },
        { "a file that reads", ReadEnds::read },
        { "a read given up with Cancel", ReadEnds::cancelled },
    };
    bool windowLivedThroughAlert = false;
    prompts.alert = [&](QWidget* window, const QString& message, const QString&) {
        alerts.append(message);
        // The alert's own event loop, as a real one runs.
        const QPointer<QWidget> owner(window);
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        windowLivedThroughAlert = !owner.isNull();
    };
    for (const auto& [name, ends] : cases) {
        SCOPED_TRACE(name);
        connectOmbril();
        alerts.clear();
        windowLivedThroughAlert = false;
        const QPointer<MarkdownWindow> window = &presentedWindow();
        const auto release = std::make_shared<QSemaphore>();
        const bool readable = ends == ReadEnds::read;
        window->setFileReader([release, readable](const QString&) {
            release->acquire();
            return readable ? MarkdownFileReader::Outcome { QStringLiteral("# read"), {} }
                            : MarkdownFileReader::Outcome { std::nullopt, QStringLiteral("gone") };
        });
        const auto letReadEnd = qScopeGuard([release] { release->release(); });
        send({ Kind::open, { QDir::temp().filePath(QStringLiteral("asked.md")) } });
        ASSERT_TRUE(reply(Kind::shown));
        QSignalSpy finished(host.get(), &MarkdownEditorHost::finished);

        send({ Kind::askBeforeQuit });
        ASSERT_TRUE(reply(Kind::quitAnswer));
        ombril.reset();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isOpening());

        if (ends == ReadEnds::cancelled)
            window->stopOpening();
        else
            release->release();
        EXPECT_TRUE(finished.wait(5000));
        EXPECT_EQ(host->window(), nullptr);
        EXPECT_EQ(alerts.size(), ends == ReadEnds::unreadable ? 1 : 0);
        EXPECT_TRUE(windowLivedThroughAlert || ends != ReadEnds::unreadable);
    }
}

// The user answers the quit question after Ombril, done waiting for it, has gone: the window
// takes the answer, closes and the editor ends.
TEST_F(MarkdownEditorHostTest, AnAnswerToTheQuitQuestionClosesTheWindowAndEndsTheEditor)
{
    QTemporaryDir folder;
    struct Case {
        const char* name;
        MarkdownPrompts::Decision decision;
        QByteArray written;
    };
    const Case cases[] = {
        { "Discard", MarkdownPrompts::Decision::discard, QByteArray() },
        { "Save", MarkdownPrompts::Decision::save, "Typed before the quit" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connectOmbril();
        quitQuestions = 0;
        presentedWindow().editor().insertPlainText(QStringLiteral("Typed before the quit"));
        nextSavePath = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".md"));
        quitDecision = c.decision;
        QSignalSpy finished(host.get(), &MarkdownEditorHost::finished);
        whileQuestionOpen = [&] {
            ombril.reset();
            runUnlessFinished();
            EXPECT_TRUE(finished.isEmpty()) << "ended before the answer";
        };

        send({ Kind::askBeforeQuit });

        ASSERT_TRUE(!finished.isEmpty() || finished.wait(10000));
        EXPECT_EQ(quitQuestions, 1);
        EXPECT_EQ(host->window(), nullptr);
        EXPECT_EQ(fileContents(nextSavePath), c.written);
        whileQuestionOpen = nullptr;
    }
}

// Ombril quits while the editor prints a PDF, or while one of its file panels is open: what the
// user asked for is carried out and its file written before the editor ends, whatever the state
// of the text. Edited text is asked about once the panel is answered.
TEST_F(MarkdownEditorHostTest, AnExportOrAFilePanelOpenAtTheQuitIsCarriedOutBeforeTheEditorEnds)
{
    QTemporaryDir folder;
    struct Case {
        const char* name;
        bool edited;
        bool exportsPdf;
        bool quitsWithThePanelOpen;
        int questions;
    };
    const Case cases[] = {
        { "an export of clean text", false, true, false, 0 },
        { "an export of edited text, discarded at the question", true, true, false, 1 },
        { "an Export PDF panel", false, true, true, 0 },
        { "a Save As panel of edited text", true, false, true, 0 },
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connectOmbril();
        quitQuestions = 0;
        alerts.clear();
        MarkdownWindow& window = presentedWindow();
        window.load(QStringLiteral("# Notes\n\nA page written before the quit.\n"), QString());
        if (c.edited)
            window.editor().insertPlainText(QStringLiteral("Typed. "));
        nextSavePath
            = folder.filePath(QStringLiteral("out%1.%2").arg(++number).arg(c.exportsPdf ? "pdf" : "md"));
        QSignalSpy finished(host.get(), &MarkdownEditorHost::finished);
        QByteArray writtenAtTheEnd;
        QObject::connect(
            host.get(), &MarkdownEditorHost::finished, [&] { writtenAtTheEnd = fileContents(nextSavePath); });
        whileSavePanelOpen = [&] {
            if (!c.quitsWithThePanelOpen)
                return;
            quitOmbril();
            runUnlessFinished();
            EXPECT_TRUE(finished.isEmpty()) << "ended with the panel open";
        };

        if (c.exportsPdf)
            window.exportPDF();
        else
            window.saveAs();
        if (!c.quitsWithThePanelOpen)
            quitOmbril();

        ASSERT_TRUE(!finished.isEmpty() || finished.wait(60000));
        EXPECT_EQ(host->window(), nullptr);
        EXPECT_EQ(quitQuestions, c.questions);
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
        if (c.exportsPdf)
            EXPECT_TRUE(writtenAtTheEnd.startsWith("%PDF-")) << writtenAtTheEnd.left(16).toStdString();
        else
            EXPECT_EQ(writtenAtTheEnd, "Typed. # Notes\n\nA page written before the quit.\n");
        whileSavePanelOpen = nullptr;
    }
}

TEST_F(MarkdownEditorHostTest, OpenedFilesBecomeTheRecentFilesOmbrilKeeps)
{
    QTemporaryDir folder;
    const QString older = folder.filePath(QStringLiteral("older.md"));
    const QString notes = folder.filePath(QStringLiteral("notes.md"));
    for (const QString& path : { older, notes }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# Notes\n");
    }
    send(setup({ older }, MarkdownEditorMessage::protocolVersion));

    send({ Kind::open, { notes } });

    ASSERT_TRUE(reply(Kind::shown));
    const std::optional<MarkdownEditorMessage> recents = reply(Kind::recents);
    ASSERT_TRUE(recents);
    EXPECT_EQ(recents->files, QStringList({ notes, older }));
    EXPECT_EQ(host->window()->filePath(), notes);
}

// The keys of Ombril's application menu, typed in the editor's window, are asked of Ombril.
TEST_F(MarkdownEditorHostTest, CtrlCommaAndCtrlQInTheWindowAreAskedOfOmbril)
{
    MarkdownWindow& window = presentedWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window.editor(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(reply(Kind::showSettings));
    QTest::keyClick(&window.editor(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(reply(Kind::quit));
    // Nothing else is done here: the quit comes back as Ombril's question.
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MarkdownEditorHostTest, AnOmbrilOfAnotherVersionIsAnsweredAndTheEditorEndsDoingNothingElse)
{
    QSignalSpy finished(host.get(), &MarkdownEditorHost::finished);

    send(setup({}, MarkdownEditorMessage::protocolVersion + 1));
    const std::optional<MarkdownEditorMessage> mismatch = reply(Kind::mismatch);

    ASSERT_TRUE(mismatch);
    EXPECT_EQ(mismatch->version, MarkdownEditorMessage::protocolVersion);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toInt(), MarkdownEditorMessage::mismatchExitCode);
    send({ Kind::present });
    QSignalSpy(ombril.get(), &LineChannel::lineReceived).wait(500);
    EXPECT_TRUE(replies.isEmpty());
    EXPECT_EQ(host->window(), nullptr);
}

TEST_F(MarkdownEditorHostTest, InChineseTheOpenDialogShowsQtsOwnTextsInChineseToo)
{
    send({ Kind::language, {}, QStringLiteral("zh-Hans") });
    MarkdownWindow& window = presentedWindow();
    QStringList texts;
    QStringList filters;
    bool seen = false;
    // The dialog runs its own loop: it is read, then closed, from a timer inside it.
    QTimer look;
    look.setInterval(50);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            texts.append(label->text());
        for (const QAbstractButton* button : dialog->findChildren<QPushButton*>())
            texts.append(button->text());
        for (const QTreeView* view : dialog->findChildren<QTreeView*>()) {
            for (int column = 0; column < view->model()->columnCount(); ++column)
                texts.append(view->model()->headerData(column, Qt::Horizontal).toString());
        }
        filters = dialog->nameFilters();
        seen = true;
        dialog->reject();
    });
    look.start();
    window.openDocument();
    look.stop();

    ASSERT_TRUE(seen);
    texts.removeAll(QString());
    EXPECT_GE(texts.size(), 6) << texts.join(u'|').toStdString();
    // A key's mnemonic, such as the O of "打开(&O)", is no English text.
    static const QRegularExpression mnemonic(QStringLiteral("\\(&[A-Za-z]\\)"));
    static const QRegularExpression english(QStringLiteral("[A-Za-z]"));
    for (QString text : texts)
        EXPECT_FALSE(text.remove(mnemonic).contains(english)) << text.toStdString();
    EXPECT_EQ(filters,
        (QStringList { L10n::tr(L10nKey::mdFileFilterMarkdown), L10n::tr(L10nKey::mdFileFilterAll) }));
    EXPECT_TRUE(filters.value(0).startsWith(u"Markdown 和文本文件"));
}

} // namespace
