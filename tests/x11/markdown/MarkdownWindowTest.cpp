#include "app/markdown/MarkdownWindow.h"
#include "app/markdown/MarkdownPdfExport.h"
#include "app/markdown/MarkdownPreview.h"
#include "app/markdown/WebEngineStartup.h"
#include "core/l10n/L10n.h"
#include "core/markdown/MarkdownPage.h"
#include "core/markdown/MarkdownRecents.h"
#include "core/settings/PreferenceStore.h"
#include "support/FileContents.h"
#include "support/ScreenshotPath.h"
#include "support/UnansweringDisk.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSplitter>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace quorvel;

namespace {

// The engine's switches and page scheme must be in place before the test's QApplication exists.
const bool enginePrepared = (WebEngineStartup::prepare(), true);

template <typename Condition> bool processEventsUntil(Condition condition, int milliseconds = 30000)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The box, in points from the top left, of the first word of a `pdftotext -bbox` listing that is `word`.
std::optional<QRectF> wordBox(const QString& listing, const QString& word)
{
    static const QRegularExpression entry(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const QRegularExpressionMatch& match : entry.globalMatch(listing)) {
        if (match.captured(5) == word)
            return QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
    }
    return std::nullopt;
}

// Whether some row inside `area` is dark all the way across.
bool hasDarkRow(const QImage& image, const QRect& area)
{
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y) {
        bool dark = true;
        for (int x = std::max(area.left(), 0); dark && x <= std::min(area.right(), image.width() - 1); ++x)
            dark = qGray(image.pixel(x, y)) < 128;
        if (dark)
            return true;
    }
    return false;
}

qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid …": the name may hold spaces and parentheses.
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

// The browser engine's renderer processes of this test (children of its zygote, so further down).
QList<qint64> rendererProcesses()
{
    QList<qint64> renderers;
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isProcess = false;
        const qint64 pid = entry.toLongLong(&isProcess);
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!isProcess || !commandLine.open(QIODevice::ReadOnly)
            || !commandLine.readAll().contains("--type=renderer"))
            continue;
        for (qint64 ancestor = parentOf(pid); ancestor > 1; ancestor = parentOf(ancestor)) {
            if (ancestor == self) {
                renderers.append(pid);
                break;
            }
        }
    }
    return renderers;
}

// The languages a window is looked at in, each with the tag of its screenshots.
const std::pair<ResolvedAppLanguage, const char*> bothLanguages[]
    = { { ResolvedAppLanguage::english, "en" }, { ResolvedAppLanguage::simplifiedChinese, "zh" } };

class MarkdownWindowTest : public ::testing::Test {
protected:
    MarkdownWindowTest()
    {
        prompts.chooseSavePath = [this](QWidget*, const QString& suggested) {
            suggestedNames.append(suggested);
            return nextSavePath;
        };
        prompts.chooseOpenPath = [this](QWidget*, const QString&) { return nextOpenPath; };
        prompts.askToSave = [this](QWidget*, const QString&, const QString&) { return decision; };
        prompts.alert = [this](QWidget*, const QString& message, const QString& detail) {
            alerts.append(message);
            alertDetails.append(detail);
        };
        window = std::make_unique<MarkdownWindow>(
            defaults, [this](const QUrl& url) { opened.append(url); }, prompts);
        window->present();
    }

    // The window built anew in `language`, which stays the current one.
    void reopenIn(ResolvedAppLanguage language)
    {
        L10n::setCurrent(language);
        window = std::make_unique<MarkdownWindow>(
            defaults, [this](const QUrl& url) { opened.append(url); }, prompts);
        window->present();
    }

    void loadAndWait(const QString& markdown, int milliseconds = 30000)
    {
        bool shown = false;
        const auto connection
            = QObject::connect(window.get(), &MarkdownWindow::previewShown, [&] { shown = true; });
        window->load(markdown, QString());
        ASSERT_TRUE(processEventsUntil([&] { return shown; }, milliseconds));
        QObject::disconnect(connection);
    }

    // Runs `open` (an open of a file, by any road) and waits for the file's read to end; whether
    // it was read.
    bool readAfter(const std::function<void()>& open)
    {
        std::optional<bool> readable;
        const auto connection = QObject::connect(
            window.get(), &MarkdownWindow::fileReadEnded, [&](bool result) { readable = result; });
        open();
        const bool ended = processEventsUntil([&] { return readable.has_value(); });
        QObject::disconnect(connection);
        return ended && *readable;
    }

    bool openedFile(const QString& path)
    {
        return readAfter([&] { window->openFile(path); });
    }

    // Exports the document as a PDF to `name` in the test folder; whether it was written.
    bool exportedPdf(const QString& name)
    {
        nextSavePath = folder.filePath(name);
        bool finished = false;
        bool ok = false;
        const auto connection
            = QObject::connect(window.get(), &MarkdownWindow::pdfExportFinished, [&](bool result) {
                  finished = true;
                  ok = result;
              });
        window->exportPDF();
        const bool done = processEventsUntil([&] { return finished; });
        QObject::disconnect(connection);
        return done && ok;
    }

    // The middle of the text of each of the page's first two blocks.
    QList<QPoint> firstBlockCentres()
    {
        QVariant found;
        bool answered = false;
        window->preview().page()->runJavaScript(
            QStringLiteral(
                "Array.from(document.body.children).slice(0, 2).map(block => {"
                "  const text = document.createRange(); text.selectNodeContents(block);"
                "  const r = text.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })"),
            QWebEngineScript::ApplicationWorld, [&](const QVariant& result) {
                found = result;
                answered = true;
            });
        EXPECT_TRUE(processEventsUntil([&] { return answered; }));
        QList<QPoint> centres;
        for (const QVariant& centre : found.toList())
            centres.append(
                QPointF(centre.toList().value(0).toReal(), centre.toList().value(1).toReal()).toPoint());
        return centres;
    }

    void clickPreviewAt(QPoint point)
    {
        QWidget* target = window->preview().focusProxy();
        ASSERT_TRUE(target);
        for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent event(type, point, target->mapToGlobal(point), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &event);
        }
    }

    QTemporaryDir folder;
    PreferenceStore defaults;
    MarkdownPrompts prompts;
    QString nextSavePath;
    QString nextOpenPath;
    MarkdownPrompts::Decision decision = MarkdownPrompts::Decision::cancel;
    QStringList suggestedNames;
    QStringList alerts;
    QStringList alertDetails;
    QList<QUrl> opened;
    std::unique_ptr<MarkdownWindow> window;
};

TEST_F(MarkdownWindowTest, ExportsThePageAsHtmlByteForByteAndAsPdfWithTheFormula)
{
    const QString document = QStringLiteral("# Notes\n\nHalf is $\\frac{1}{2}$ here.\n");
    loadAndWait(document);
    nextSavePath = folder.filePath("out.html");
    window->exportHTML();
    EXPECT_EQ(fileContents(nextSavePath), MarkdownPage::render(document).toUtf8());

    ASSERT_TRUE(exportedPdf("out.pdf"));
    EXPECT_EQ(suggestedNames, (QStringList { "Document.html", "Document.pdf" }));
    const QString text = run("pdftotext", { "-layout", nextSavePath, "-" });
    EXPECT_TRUE(text.contains("Notes")) << text.toStdString();
    EXPECT_TRUE(run("pdfinfo", { nextSavePath }).contains(QRegularExpression("Pages:\\s+1\\n")));

    // A stacked fraction: the numerator above the denominator, a bar drawn across between them.
    const QString words = run("pdftotext", { "-bbox", nextSavePath, "-" });
    const std::optional<QRectF> numerator = wordBox(words, "1");
    const std::optional<QRectF> denominator = wordBox(words, "2");
    ASSERT_TRUE(numerator && denominator) << words.toStdString();
    // Glyph boxes take in the font's ascent and descent, so stacked ones overlap a little.
    EXPECT_GT(denominator->center().y() - numerator->center().y(), numerator->height() / 2)
        << words.toStdString();
    const QRectF between(QPointF(std::max(numerator->left(), denominator->left()), numerator->center().y()),
        QPointF(std::min(numerator->right(), denominator->right()), denominator->center().y()));
    ASSERT_GT(between.width(), 0) << words.toStdString();
    run("pdftoppm", { "-r", "72", "-gray", "-singlefile", nextSavePath, folder.filePath("page") });
    const QImage page(folder.filePath("page.pgm"));
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(hasDarkRow(page, between.toAlignedRect())) << words.toStdString();
}

TEST_F(MarkdownWindowTest, APdfIsLaidOutOnReadablePagesWhateverThePanesWidth)
{
    // The pane is narrow, as a split window's is.
    window->resize(700, 500);
    QString text;
    for (int paragraph = 0; paragraph < 120; ++paragraph)
        text += QStringLiteral("A paragraph of **notes** with words that run on for a while, number %1.\n\n")
                    .arg(paragraph);
    loadAndWait(text);
    ASSERT_TRUE(exportedPdf("narrow.pdf"));
    const QString info = run("pdfinfo", { nextSavePath });
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+59[45]\\.\\d* x 841\\.\\d* pts")))
        << info.toStdString();
    // A line holds a sentence, not three words.
    const QString lines = run("pdftotext", { "-layout", "-f", "1", "-l", "1", nextSavePath, "-" });
    EXPECT_TRUE(lines.contains(QRegularExpression("A paragraph of notes with words that run on for a while")))
        << lines.toStdString();
}

TEST_F(MarkdownWindowTest, OnlyWebAndMailLinksLeaveThePreview)
{
    // Each page holds the link under test, then a mail link clicked after it: the renderer takes
    // clicks in order, so once the mail link reaches the desktop the first click was dealt with.
    const QUrl sentinel(QStringLiteral("mailto:after@example.org"));
    QList<QUrl> expected;
    for (const QString& target : { QStringLiteral("#notes"), QStringLiteral("file:///etc/passwd"),
             QStringLiteral("other.md"), QStringLiteral("https://example.org/x") }) {
        loadAndWait(QStringLiteral("[%1](%1)\n\n[%2](%2)\n\n%3## notes\n")
                        .arg(target, sentinel.toString(), QString(60, u'\n')));
        const QUrl before = window->preview().url();
        const QList<QPoint> blocks = firstBlockCentres();
        ASSERT_EQ(blocks.size(), 2) << target.toStdString();
        clickPreviewAt(blocks[0]);
        clickPreviewAt(blocks[1]);
        if (target.startsWith(u"https"))
            expected.append(QUrl(target));
        expected.append(sentinel);
        ASSERT_TRUE(processEventsUntil([&] { return opened.size() == expected.size(); }))
            << target.toStdString();
        EXPECT_EQ(window->preview().url().toString(), before.toString());
        EXPECT_EQ(window->preview().page()->scrollPosition(), QPointF(0, 0)) << target.toStdString();
    }
    EXPECT_EQ(opened, expected);
}

TEST_F(MarkdownWindowTest, ALinkClickedWhileTheNextPageLoadsLeavesThatPageShown)
{
    loadAndWait(QStringLiteral("[other](other.md)\n"));
    clickPreviewAt(firstBlockCentres().value(0));
    loadAndWait(QStringLiteral("# Next\n"));
    bool answered = false;
    window->preview().page()->toPlainText([&](const QString& text) {
        EXPECT_EQ(text.trimmed(), "Next");
        answered = true;
    });
    EXPECT_TRUE(processEventsUntil([&] { return answered; }));
}

// The answer of a script run in the preview's page, in the application's world.
QVariant evaluated(MarkdownWindow& window, const QString& script)
{
    QVariant found;
    bool answered = false;
    window.preview().page()->runJavaScript(
        script, QWebEngineScript::ApplicationWorld, [&](const QVariant& result) {
            found = result;
            answered = true;
        });
    EXPECT_TRUE(processEventsUntil([&] { return answered; }));
    return found;
}

TEST_F(MarkdownWindowTest, AnEditReplacesOnlyTheBlocksItChangedAndShowsWhatAWholeLoadWould)
{
    loadAndWait(QStringLiteral("# One\n\nfirst $x^2$\n\nsecond\n\nthird\n\n- a\n- b\n"));
    evaluated(*window, QStringLiteral("document.body.children[0].dataset.kept = 'yes'"));
    // A block changed, one gone, one new, the rest kept.
    const QString edited
        = QStringLiteral("# One\n\nfirst $x^2$\n\nsecond, changed\n\n> a quote\n\n- a\n- b\n");
    bool shown = false;
    QObject::connect(window.get(), &MarkdownWindow::previewShown, [&] { shown = true; });
    window->editor().setPlainText(edited);
    window->renderPreviewNow();
    ASSERT_TRUE(processEventsUntil([&] { return shown; }));
    EXPECT_EQ(evaluated(*window, QStringLiteral("document.body.children[0].dataset.kept")).toString(), "yes");

    const QString blocks = QStringLiteral(
        "Array.from(document.body.children).map(block => { const copy = block.cloneNode(true);"
        " delete copy.dataset.kept; return copy.outerHTML; })");
    MarkdownWindow whole(defaults, {}, prompts);
    bool wholeShown = false;
    QObject::connect(&whole, &MarkdownWindow::previewShown, [&] { wholeShown = true; });
    whole.load(edited, QString());
    ASSERT_TRUE(processEventsUntil([&] { return wholeShown; }));
    const QStringList expected = evaluated(whole, blocks).toStringList();
    EXPECT_EQ(expected.size(), 5);
    EXPECT_EQ(evaluated(*window, blocks).toStringList(), expected);
}

TEST_F(MarkdownWindowTest, ABinaryFileIsNeverBoundNorWritten)
{
    const QString binary = folder.filePath("image.md");
    QByteArray bytes(2048, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 37) & 0xff);
    QFile file(binary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    loadAndWait(QStringLiteral("kept"));
    EXPECT_FALSE(openedFile(binary));
    EXPECT_EQ(alerts, QStringList { "Could not open the file." });
    EXPECT_EQ(window->editor().toPlainText(), "kept");
    EXPECT_TRUE(window->filePath().isEmpty());
    EXPECT_FALSE(defaults.contains("markdown.recentFiles"));
    nextSavePath.clear();
    window->save();
    EXPECT_EQ(fileContents(binary), bytes);
}

// Each road by which a user opens a file: the command line (and a second launch), Open… and the
// recent files.
enum class Road { commandLine, openPanel, recentFiles };

TEST_F(MarkdownWindowTest, APipeWithoutAWriterAndADeviceAreRefusedAtOnceByEveryRoadAndTheWindowGoesOn)
{
    const QString pipe = folder.filePath("notes.md");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = QStringLiteral("/dev/null");
    struct stat status { };
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    ASSERT_TRUE(S_ISCHR(status.st_mode));
    // An editor stuck opening the pipe is let go after a while, so that the test fails rather
    // than hangs: a writer comes once a reader waits.
    std::atomic<bool> done = false;
    std::thread writer([&] {
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 8000) {
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            QThread::msleep(50);
        }
    });
    const auto stopWriter = qScopeGuard([&] {
        done = true;
        writer.join();
    });

    for (const QString& path : { pipe, device }) {
        for (const Road road : { Road::commandLine, Road::openPanel, Road::recentFiles }) {
            SCOPED_TRACE(path.toStdString() + " by road " + std::to_string(static_cast<int>(road)));
            loadAndWait(QStringLiteral("kept"));
            defaults.setStringList("markdown.recentFiles", { path });
            alerts.clear();
            alertDetails.clear();
            QElapsedTimer call;
            call.start();
            switch (road) {
            case Road::commandLine:
                window->openFile(path);
                break;
            case Road::openPanel:
                nextOpenPath = path;
                window->openDocument();
                break;
            case Road::recentFiles:
                window->openRecent(path);
                break;
            }
            EXPECT_LT(call.elapsed(), 1000);
            ASSERT_TRUE(processEventsUntil([&] { return !alerts.isEmpty(); }, 5000));
            EXPECT_EQ(alerts, QStringList { "Could not open the file." });
            EXPECT_EQ(alertDetails,
                QStringList { L10n::tr(L10nKey::mdOpenFailedNotRegularFormat, QFileInfo(path).fileName()) });
            EXPECT_EQ(window->editor().toPlainText(), "kept");
            EXPECT_TRUE(window->filePath().isEmpty());
            EXPECT_FALSE(window->isOpening());
            EXPECT_EQ(defaults.stringListValue("markdown.recentFiles"), QStringList { path });
        }
    }
}

// A file system that does not answer holds the read, never the window: after a moment the
// window says which file it is opening, with Cancel, and goes on meanwhile; Cancel gives the read
// up, and what it brings later is for no one.
TEST_F(MarkdownWindowTest, AReadThatDoesNotEndShowsWithCancelAndCanBeGivenUp)
{
    const auto release = std::make_shared<QSemaphore>();
    window->setFileReader([release](const QString&) {
        release->acquire();
        return MarkdownFileReader::Outcome { QStringLiteral("late"), {} };
    });
    const auto letReadsEnd = qScopeGuard([release] { release->release(100); });
    loadAndWait(QStringLiteral("kept"));
    QSignalSpy ended(window.get(), &MarkdownWindow::fileReadEnded);
    QElapsedTimer call;
    call.start();
    window->openFile(folder.filePath("stuck.md"));
    EXPECT_LT(call.elapsed(), 1000);

    auto* notice = window->findChild<QWidget*>(QStringLiteral("markdownOpening"));
    ASSERT_TRUE(notice);
    ASSERT_TRUE(processEventsUntil([&] { return notice->isVisible(); }, 5000));
    const QList<QLabel*> labels = notice->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.value(0)->text(), "Opening “stuck.md”…");
    window->editor().moveCursor(QTextCursor::End);
    QTest::keyClicks(&window->editor(), " typed");
    EXPECT_EQ(window->editor().toPlainText(), "kept typed");
    EXPECT_TRUE(window->isOpening());

    QPushButton* cancel = notice->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), L10n::tr(L10nKey::commonCancel));
    cancel->click();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(window->isOpening());
    release->release();
    EXPECT_FALSE(ended.wait(500));
    EXPECT_EQ(window->editor().toPlainText(), "kept typed");
    EXPECT_TRUE(window->filePath().isEmpty());
    EXPECT_TRUE(alerts.isEmpty());

    // The next open is read beside the one still stuck, and comes in once the typed text is let go.
    release->release();
    decision = MarkdownPrompts::Decision::discard;
    EXPECT_TRUE(openedFile(folder.filePath("next.md")));
    EXPECT_EQ(window->filePath(), folder.filePath("next.md"));
    EXPECT_EQ(window->editor().toPlainText(), "late");
}

// However many reads never answer (more than the cores the editor may use, each given up by
// Cancel or by a newer open), none holds up the next file's, and the window goes without waiting
// for them.
TEST_F(MarkdownWindowTest, ReadsThatNeverAnswerHoldUpNoLaterOpen)
{
    const int stuckReads = QThread::idealThreadCount() + 1;
    // Let go only once the test is over.
    const auto release = std::make_shared<QSemaphore>();
    const auto letReadsEnd = qScopeGuard([release, stuckReads] { release->release(stuckReads + 1); });
    window->setFileReader([release](const QString& path) {
        if (!QFileInfo(path).fileName().startsWith(QStringLiteral("stuck-")))
            return MarkdownFileReader::read(path);
        release->acquire();
        return MarkdownFileReader::Outcome { QStringLiteral("late"), {} };
    });
    const QString next = folder.filePath("next.md");
    QFile file(next);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# Next\n");
    file.close();

    for (int read = 0; read < stuckReads; ++read) {
        window->openFile(folder.filePath(QStringLiteral("stuck-%1.md").arg(read)));
        // What Cancel does, every other time; otherwise the next open takes the read's place.
        if (read % 2 == 1)
            window->stopOpening();
    }
    EXPECT_TRUE(openedFile(next));
    EXPECT_EQ(window->filePath(), next);
    EXPECT_EQ(window->editor().toPlainText(), "# Next\n");

    window->openFile(folder.filePath(QStringLiteral("stuck-last.md")));
    QElapsedTimer closing;
    closing.start();
    window.reset();
    EXPECT_LT(closing.elapsed(), 5000);
}

// Files asked for one after the other while the first is still read (as when Ombril starts with
// one and is handed another): each is loaded in its turn, the last one stays, both are recent
// files. A read that never ends gives way to the next after two seconds, and the user is told
// that its file did not open.
TEST_F(MarkdownWindowTest, FilesAskedForWhileOneIsReadAreEachLoadedInTurn)
{
    const auto release = std::make_shared<QSemaphore>();
    const auto letReadsEnd = qScopeGuard([release] { release->release(100); });
    window->setFileReader([release](const QString& path) {
        if (!QFileInfo(path).fileName().startsWith(QStringLiteral("b")))
            release->acquire();
        return MarkdownFileReader::Outcome { QFileInfo(path).fileName(), {} };
    });
    const QString first = folder.filePath("a.md");
    const QString second = folder.filePath("b.md");
    QSignalSpy ended(window.get(), &MarkdownWindow::fileReadEnded);
    window->openFile(first);
    window->openFile(second);
    EXPECT_FALSE(ended.wait(300));
    release->release();
    ASSERT_TRUE(processEventsUntil([&] { return ended.size() == 2; }, 10000));
    EXPECT_EQ(window->filePath(), second);
    EXPECT_EQ(window->editor().toPlainText(), "b.md");
    EXPECT_EQ(MarkdownRecents::stored(defaults), (QStringList { second, first }));

    QElapsedTimer waited;
    waited.start();
    window->openFile(folder.filePath("stuck.md"));
    const QString later = folder.filePath("b-later.md");
    EXPECT_TRUE(openedFile(later));
    EXPECT_GE(waited.elapsed(), MarkdownWindow::givesWayMilliseconds - 100);
    EXPECT_EQ(window->filePath(), later);
    EXPECT_EQ(MarkdownRecents::stored(defaults).value(0), later);
    EXPECT_FALSE(MarkdownRecents::stored(defaults).contains(folder.filePath("stuck.md")));
    EXPECT_EQ(alerts.join(u'\n').toStdString(), L10n::tr(L10nKey::mdOpenFailed).toStdString());
    EXPECT_EQ(alertDetails.join(u'\n').toStdString(),
        "“stuck.md” was still being read when another file was asked for, so it was not opened.");
}

// How long a call that waited on the unanswering disk would take at least: far more than any
// step here takes on a busy machine.
constexpr int unansweringSeconds = 12;
constexpr int answeringMilliseconds = 4000;

// Discard goes back to the text the file held when it was read, without asking the file again: a
// file system that has stopped answering since holds neither road to it, closing the window and
// Ombril's quit.
TEST_F(MarkdownWindowTest, DiscardOnAFileThatStoppedAnsweringLeavesTheWindowAnswering)
{
    UnansweringDisk disk(unansweringSeconds);
    if (!disk.mounted())
        GTEST_SKIP() << "FUSE cannot be mounted here";
    for (const bool quitting : { false, true }) {
        SCOPED_TRACE(quitting ? "quit" : "close");
        MarkdownPrompts discarding = prompts;
        discarding.askToSave
            = [](QWidget*, const QString&, const QString&) { return MarkdownPrompts::Decision::discard; };
        discarding.askToSaveBeforeQuit = discarding.askToSave;
        window = std::make_unique<MarkdownWindow>(
            defaults, [](const QUrl&) {}, discarding);
        window->present();
        const QString path = disk.filePath(QStringLiteral("once-%1.md").arg(quitting));
        ASSERT_TRUE(openedFile(path));
        ASSERT_EQ(window->editor().toPlainText(), "# As read\n");
        window->editor().insertPlainText("edited ");
        QSignalSpy closedClean(window.get(), &MarkdownWindow::closedClean);

        QElapsedTimer answered;
        answered.start();
        if (quitting)
            window->answerQuit();
        else
            window->close();
        EXPECT_LT(answered.elapsed(), answeringMilliseconds);
        EXPECT_EQ(closedClean.size(), 1);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->isDirty());
        EXPECT_EQ(window->editor().toPlainText(), "# As read\n");
    }
}

// The recent files are looked for off the window's thread: one on a file system that stopped
// answering holds up neither the window being built, nor the menu's other files, nor picking it,
// nor opening another after it. One that is gone is dropped when picked, without a word.
TEST_F(MarkdownWindowTest, ARecentFileThatDoesNotAnswerFreezesNothing)
{
    UnansweringDisk disk(unansweringSeconds);
    if (!disk.mounted())
        GTEST_SKIP() << "FUSE cannot be mounted here";
    const QString dead = disk.filePath(QStringLiteral("dir-a/dead-notes.md"));
    const QString stuck = disk.filePath(QStringLiteral("dir-b/stuck-notes.md"));
    const QString gone = folder.filePath(QStringLiteral("gone.md"));
    const QString live = folder.filePath(QStringLiteral("live.md"));
    QFile file(live);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# Live\n");
    file.close();
    defaults.setStringList("markdown.recentFiles", { dead, stuck, gone, live });
    const auto listed = [this] {
        QStringList paths;
        for (const QAction* item : window->recentsMenu().actions()) {
            if (!item->data().toString().isEmpty())
                paths.append(item->data().toString());
        }
        return paths;
    };

    QElapsedTimer call;
    call.start();
    window = std::make_unique<MarkdownWindow>(
        defaults, [](const QUrl&) {}, prompts);
    window->present();
    EXPECT_LT(call.elapsed(), answeringMilliseconds);
    EXPECT_TRUE(processEventsUntil(
        [&] {
            return listed() == QStringList { stuck, live };
        },
        10000))
        << listed().join(u' ').toStdString();

    for (const QString& path : { dead, stuck }) {
        SCOPED_TRACE(path.toStdString());
        call.restart();
        window->openRecent(path);
        EXPECT_LT(call.elapsed(), answeringMilliseconds);
        EXPECT_TRUE(window->isOpening());
    }
    EXPECT_FALSE(readAfter([&] { window->openRecent(gone); }));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u' ').toStdString();
    EXPECT_EQ(defaults.stringListValue("markdown.recentFiles"), (QStringList { dead, stuck, live }));

    EXPECT_TRUE(readAfter([&] { window->openRecent(live); }));
    EXPECT_EQ(window->filePath(), live);
    EXPECT_EQ(window->editor().toPlainText(), "# Live\n");
    EXPECT_TRUE(processEventsUntil(
        [&] {
            return listed() == QStringList { live, stuck };
        },
        10000))
        << listed().join(u' ').toStdString();
    window.reset();
}

// What the user sees, in either language: the refusal of a pipe in the desktop's alert, and a
// slow read's notice. Both are saved for a person to look at.
TEST_F(MarkdownWindowTest, TheRefusalAndTheSlowReadSpeakTheLanguageInUse)
{
    const QString pipe = folder.filePath("notes.md");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const auto english = qScopeGuard([] { L10n::setCurrent(ResolvedAppLanguage::english); });
    for (const auto& [language, name] : { std::pair { ResolvedAppLanguage::english, "en" },
             std::pair { ResolvedAppLanguage::simplifiedChinese, "zh" } }) {
        SCOPED_TRACE(name);
        L10n::setCurrent(language);
        MarkdownPrompts shown = prompts;
        shown.alert = MarkdownPrompts::dialogs().alert;
        window = std::make_unique<MarkdownWindow>(
            defaults, [](const QUrl&) {}, shown);
        window->present();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

        QString message;
        QString detail;
        QTimer look;
        look.setInterval(50);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !message.isEmpty())
                return;
            message = box->text();
            detail = box->informativeText();
            EXPECT_TRUE(box->grab().save(screenshotPath(QStringLiteral("markdown-refusal-%1").arg(name))));
            box->accept();
        });
        look.start();
        EXPECT_FALSE(readAfter([&] { window->openFile(pipe); }));
        look.stop();
        EXPECT_EQ(message, L10n::tr(L10nKey::mdOpenFailed));
        EXPECT_EQ(detail, L10n::tr(L10nKey::mdOpenFailedNotRegularFormat, QStringLiteral("notes.md")));

        const auto release = std::make_shared<QSemaphore>();
        window->setFileReader([release](const QString&) {
            release->acquire();
            return MarkdownFileReader::Outcome {};
        });
        const auto letReadEnd = qScopeGuard([release] { release->release(); });
        window->openFile(folder.filePath("报告.md"));
        auto* notice = window->findChild<QWidget*>(QStringLiteral("markdownOpening"));
        ASSERT_TRUE(notice);
        ASSERT_TRUE(processEventsUntil([&] { return notice->isVisible(); }, 5000));
        EXPECT_EQ(notice->findChild<QLabel*>()->text(),
            L10n::tr(L10nKey::mdOpeningFormat, QStringLiteral("报告.md")));
        QTest::qWait(100);
        EXPECT_TRUE(window->grab().save(screenshotPath(QStringLiteral("markdown-opening-%1").arg(name))));
        window->stopOpening();
    }
}

// Open… asks about unsaved text before its panel; text typed while the chosen file is read was
// not part of that answer, and is asked about again.
TEST_F(MarkdownWindowTest, TextTypedWhileAFileIsReadIsAskedAboutBeforeItGoes)
{
    int asked = 0;
    prompts.askToSave = [&](QWidget*, const QString&, const QString&) {
        ++asked;
        return MarkdownPrompts::Decision::discard;
    };
    window = std::make_unique<MarkdownWindow>(
        defaults, [](const QUrl&) {}, prompts);
    const auto release = std::make_shared<QSemaphore>();
    window->setFileReader([release](const QString&) {
        release->acquire();
        return MarkdownFileReader::Outcome { QStringLiteral("from the file"), {} };
    });
    const auto letReadsEnd = qScopeGuard([release] { release->release(100); });
    for (const bool typeWhileReading : { false, true }) {
        SCOPED_TRACE(typeWhileReading);
        asked = 0;
        window->newDocument();
        window->editor().insertPlainText("draft");
        nextOpenPath = folder.filePath("chosen.md");
        EXPECT_TRUE(readAfter([&] {
            window->openDocument();
            if (typeWhileReading)
                window->editor().insertPlainText(" more");
            release->release();
        }));
        EXPECT_EQ(asked, typeWhileReading ? 2 : 1);
        EXPECT_EQ(window->editor().toPlainText(), "from the file");
    }
}

TEST_F(MarkdownWindowTest, EditingMarksTheTitleAndSaveAsBindsTheFile)
{
    loadAndWait(QString());
    window->editor().insertPlainText("abc");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled — Edited"));
    nextSavePath = folder.filePath("notes.md");
    ASSERT_TRUE(window->saveAs());
    EXPECT_EQ(window->windowTitle(), "notes.md");
    EXPECT_EQ(fileContents(nextSavePath), "abc");
    EXPECT_EQ(defaults.stringListValue("markdown.recentFiles"), QStringList { nextSavePath });

    // Save in the unsaved-changes question of an untitled document only starts Save As.
    window->newDocument();
    window->editor().insertPlainText("draft");
    decision = MarkdownPrompts::Decision::save;
    nextSavePath.clear();
    nextOpenPath = folder.filePath("notes.md");
    window->openDocument();
    EXPECT_EQ(window->editor().toPlainText(), "draft");
}

TEST_F(MarkdownWindowTest, AnOpenWindowKeepsTheLanguageItWasBuiltInAndItsRecentMenuFollowsAtARebuild)
{
    window->editor().insertPlainText("draft");
    const auto labels = [this] {
        QStringList texts;
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            texts.append(button->text());
        return texts;
    };
    const QStringList english = labels();
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    window->clearRecents();
    const QStringList after = labels();
    const QString emptyRecents = window->recentsMenu().actions().value(0)->text();
    L10n::setCurrent(ResolvedAppLanguage::english);
    EXPECT_EQ(after, english);
    EXPECT_TRUE(after.contains(L10n::string(L10nKey::mdSave, ResolvedAppLanguage::english)));
    EXPECT_EQ(emptyRecents, L10n::string(L10nKey::mdRecentEmpty, ResolvedAppLanguage::simplifiedChinese));
    EXPECT_TRUE(window->isDirty());
    EXPECT_EQ(window->editor().toPlainText(), "draft");
}

TEST_F(MarkdownWindowTest, TheToolbarKeysWorkAfterALanguageChange)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->editor().setFocus();
    for (const ResolvedAppLanguage language :
        { ResolvedAppLanguage::simplifiedChinese, ResolvedAppLanguage::english }) {
        L10n::setCurrent(language);
        window->editor().insertPlainText("draft");
        nextSavePath = folder.filePath("keys.md");
        QTest::keyClick(&window->editor(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(fileContents(nextSavePath), "draft");
        EXPECT_FALSE(window->isDirty());

        nextSavePath = folder.filePath("other.md");
        QTest::keyClick(&window->editor(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(window->filePath(), nextSavePath);

        QTest::keyClick(&window->editor(), Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(window->editor().toPlainText(), QString());
        EXPECT_TRUE(window->filePath().isEmpty());

        nextOpenPath = folder.filePath("keys.md");
        EXPECT_TRUE(readAfter([&] { QTest::keyClick(&window->editor(), Qt::Key_O, Qt::ControlModifier); }));
        EXPECT_EQ(window->filePath(), nextOpenPath);
        EXPECT_EQ(window->editor().toPlainText(), "draft");
        window->newDocument();
    }
}

TEST_F(MarkdownWindowTest, QuittingKeepsTheEditsUntilTheQuestionIsAnsweredThenClosesTheWindow)
{
    const QString bound = folder.filePath("bound.md");
    struct Case {
        const char* name;
        QString file;
        QList<MarkdownPrompts::Decision> answers;
        QStringList savePaths;
        QByteArray written;
        QString shownAfter;
    };
    using D = MarkdownPrompts::Decision;
    const QList<Case> cases {
        { "bound, saved", bound, { D::save }, {}, "old edit", "old edit" },
        { "bound, discarded", bound, { D::discard }, {}, "old", "old" },
        // Save As cancelled: asked again, then saved under a name.
        { "untitled, saved", QString(), { D::save, D::save }, { QString(), folder.filePath("new.md") },
            "edit", "edit" },
        { "untitled, discarded after a cancelled Save As", QString(), { D::save, D::discard }, { QString() },
            QByteArray(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.filePath("new.md"));
        QFile file(bound);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        QList<D> answers = c.answers;
        QStringList savePaths = c.savePaths;
        MarkdownPrompts quitting = prompts;
        quitting.chooseSavePath = [&](QWidget*, const QString&) { return savePaths.takeFirst(); };
        quitting.askToSaveBeforeQuit = [&](QWidget*, const QString& title, const QString&) {
            EXPECT_EQ(title, L10n::tr(L10nKey::mdSaveBeforeCloseTitle));
            // Until the answer the text is on screen as the user left it.
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->editor().toPlainText().endsWith("edit"));
            return answers.isEmpty() ? D::discard : answers.takeFirst();
        };
        // The close question would answer Cancel: the window must go without asking it.
        quitting.askToSave = [](QWidget*, const QString&, const QString&) {
            ADD_FAILURE() << "asked again on the way out";
            return D::cancel;
        };
        window = std::make_unique<MarkdownWindow>(
            defaults, [](const QUrl&) {}, quitting);
        window->present();
        if (!c.file.isEmpty()) {
            ASSERT_TRUE(openedFile(c.file));
        }
        window->editor().moveCursor(QTextCursor::End);
        window->editor().insertPlainText(c.file.isEmpty() ? "edit" : " edit");
        QSignalSpy closedClean(window.get(), &MarkdownWindow::closedClean);
        window->answerQuit();
        EXPECT_TRUE(answers.isEmpty());
        EXPECT_TRUE(savePaths.isEmpty());
        EXPECT_EQ(fileContents(c.file.isEmpty() ? folder.filePath("new.md") : bound), c.written);
        // Answered: the window shows the saved state and goes.
        EXPECT_EQ(closedClean.size(), 1);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->isDirty());
        EXPECT_FALSE(window->windowTitle().endsWith(QStringLiteral(" — Edited")));
        EXPECT_EQ(window->editor().toPlainText(), c.shownAfter);
    }
}

// Whether the image holds more than one colour, as a painted page of text does.
bool showsSomething(const QImage& image)
{
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
        }
    }
    return false;
}

// The browser engine starts with the preview, a third of a second of the main thread: a new
// window is on screen first, and keeps its window id when the engine's view arrives.
TEST(MarkdownWindowFirstShow, PaintsBeforeThePreviewIsMadeAndKeepsItsWindowID)
{
    PreferenceStore defaults;
    MarkdownWindow window(defaults, {}, MarkdownPrompts {});
    std::optional<bool> previewAtFirstPaint;
    const auto firstPaint = [&] {
        if (!previewAtFirstPaint)
            previewAtFirstPaint = window.findChild<MarkdownPreview*>() != nullptr;
    };
    struct PaintWatch : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted();
            return false;
        }
    } watch;
    watch.painted = firstPaint;
    window.installEventFilter(&watch);
    QSignalSpy shown(&window, &MarkdownWindow::previewShown);
    window.present();
    const WId id = window.winId();
    ASSERT_TRUE(shown.wait(30000));
    ASSERT_TRUE(previewAtFirstPaint.has_value());
    EXPECT_FALSE(*previewAtFirstPaint);
    EXPECT_EQ(window.winId(), id);
    EXPECT_EQ(window.preview().url().scheme(), QLatin1StringView(WebEngineStartup::pageScheme()));
}

// The panes share the width the window is shown with; a divider the user moved stays put when
// the window is shown again.
TEST_F(MarkdownWindowTest, TheSplitStartsAtHalfTheShownWidthAndKeepsTheUsersDivider)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QSplitter& splitter = window->splitter();
    const QList<int> shown = splitter.sizes();
    EXPECT_EQ(splitter.width(), window->width());
    EXPECT_EQ(shown.value(0) + shown.value(1) + splitter.handleWidth(), splitter.width());
    EXPECT_LE(std::abs(shown.value(0) - shown.value(1)), 1) << shown.value(0) << " / " << shown.value(1);

    splitter.setSizes({ 250, splitter.width() - splitter.handleWidth() - 250 });
    window->hide();
    window->present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(splitter.sizes().value(0), 250);
}

TEST_F(MarkdownWindowTest, RendersInBothLanguagesWithThePreviewPainted)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    for (const auto& [language, tag] : bothLanguages) {
        reopenIn(language);
        loadAndWait(QStringLiteral(
            "# Notes 笔记\n\nHalf is $\\frac{1}{2}$, and $\\sum_{i=1}^{n} i = \\frac{n(n+1)}{2}$.\n\n"
            "- **bold** and *italic*\n- `code`\n\n> A quote\n\n[a link](https://example.org)\n"));
        EXPECT_TRUE(processEventsUntil([&] { return showsSomething(window->preview().grab().toImage()); }))
            << tag;
        EXPECT_TRUE(
            window->grab().save(folder + QStringLiteral("/markdown-%1.png").arg(QLatin1StringView(tag))));
    }
    L10n::setCurrent(ResolvedAppLanguage::english);
}

// Display formulas with limits above and below: a scroll bar or a cut limit would show here.
TEST_F(MarkdownWindowTest, DisplayFormulasWithLimitsShowWholeWithoutAScrollBar)
{
    loadAndWait(QStringLiteral("# Limits\n\n$$\\sum_{i=1}^{n} i = \\frac{n(n+1)}{2}$$\n\n"
                               "$$\\lim_{x \\to 0} \\frac{\\sin x}{x} = 1$$\n\n"
                               "$$\\int_{0}^{1} x^2 \\, dx = \\frac{1}{3}$$\n\nAfter the formulas.\n"));
    // Per block: how far its content scrolls past its box, and how far the text of any part of the
    // formula (its glyphs' ascent and descent) lies outside the box, where the block cuts it; a
    // limit above the box is cut without any scrolling to reach it.
    const QVariantList blocks = evaluated(*window, QStringLiteral(R"(
        Array.from(document.querySelectorAll('.math-block')).map(block => {
          const box = block.getBoundingClientRect();
          let outside = 0;
          const texts = document.createTreeWalker(block, NodeFilter.SHOW_TEXT);
          while (texts.nextNode()) {
            const text = document.createRange();
            text.selectNodeContents(texts.currentNode);
            const r = text.getBoundingClientRect();
            outside = Math.max(outside, box.top - r.top, r.bottom - box.bottom,
                                box.left - r.left, r.right - box.right);
          }
          return [block.scrollHeight - block.clientHeight, block.scrollWidth - block.clientWidth, outside];
        }))"))
                                    .toList();
    ASSERT_EQ(blocks.size(), 3);
    for (const QVariant& block : blocks) {
        const QVariantList overflow = block.toList();
        EXPECT_LE(overflow.value(0).toInt(), 0) << "scrolls vertically";
        EXPECT_LE(overflow.value(1).toInt(), 0) << "scrolls sideways";
        EXPECT_LE(overflow.value(2).toDouble(), 0.5) << "a part lies outside its block";
    }
    EXPECT_TRUE(processEventsUntil([&] { return showsSomething(window->preview().grab().toImage()); }));
    const QString screenshots = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(screenshots);
    EXPECT_TRUE(window->grab().save(screenshots + QStringLiteral("/markdown-display-formulas.png")));
}

// A display formula about twice as wide as the paper's column, its two ends words of their own.
QString wideFormula()
{
    QString terms;
    for (int term = 1; term <= 25; ++term)
        terms += QStringLiteral(" + x_{%1}").arg(term);
    return QStringLiteral("$$\\text{first}%1 + \\text{last}$$").arg(terms);
}

// Per formula block: its left and right edges, whether it scrolls sideways, the left edge of its
// text scrolled to the start, the right edge of its text scrolled to the end, and the middle of
// its text. The block is left scrolled to `scrolledTo` ("start" or "end").
QVariantList formulaExtents(MarkdownWindow& window, const QString& scrolledTo)
{
    return evaluated(window,
        QStringLiteral(R"(
        Array.from(document.querySelectorAll('.math-block')).map(block => {
          const text = () => {
            let left = Infinity, right = -Infinity;
            const texts = document.createTreeWalker(block, NodeFilter.SHOW_TEXT);
            while (texts.nextNode()) {
              const range = document.createRange();
              range.selectNodeContents(texts.currentNode);
              const r = range.getBoundingClientRect();
              left = Math.min(left, r.left);
              right = Math.max(right, r.right);
            }
            return { left, right };
          };
          const box = block.getBoundingClientRect();
          block.scrollLeft = 0;
          const start = text();
          block.scrollLeft = block.scrollWidth;
          const end = text();
          block.scrollLeft = '%1' === 'start' ? 0 : block.scrollWidth;
          return [box.left, box.right, block.scrollWidth > block.clientWidth, start.left, end.right,
                  (start.left + start.right) / 2];
        }))")
            .arg(scrolledTo))
        .toList();
}

// Saves the window once its preview shows something other than `before` and has stopped
// changing (a scroll is painted a frame or two later); the preview as saved.
QImage savedOnceRepainted(MarkdownWindow& window, const QImage& before, const QString& name)
{
    QImage shown;
    QImage previous;
    EXPECT_TRUE(processEventsUntil([&] {
        previous = std::exchange(shown, window.preview().grab().toImage());
        QTest::qWait(100);
        return showsSomething(shown) && shown != before && shown == previous;
    })) << name.toStdString();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(folder + u'/' + name));
    return shown;
}

// A formula wider than the preview scrolls from its first term to its last; one that fits stays
// in the middle and does not scroll. Shown in both languages, scrolled to either end.
TEST_F(MarkdownWindowTest, AWideFormulaScrollsFromItsFirstTermToItsLastAndOneThatFitsStaysCentred)
{
    struct Case {
        QString formula;
        bool wide;
    };
    const QList<Case> cases { { wideFormula(), true },
        { QStringLiteral("$$\\sum_{i=1}^{n} i = \\frac{n(n+1)}{2}$$"), false } };
    QString document = QStringLiteral("# Wide 宽公式\n\n");
    for (const Case& c : cases)
        document += c.formula + QStringLiteral("\n\n");
    for (const auto& [language, tag] : bothLanguages) {
        reopenIn(language);
        loadAndWait(document);
        const QImage atStart = savedOnceRepainted(*window, QImage(),
            QStringLiteral("markdown-wide-formula-start-%1.png").arg(QLatin1StringView(tag)));
        const QVariantList blocks = formulaExtents(*window, QStringLiteral("end"));
        savedOnceRepainted(
            *window, atStart, QStringLiteral("markdown-wide-formula-end-%1.png").arg(QLatin1StringView(tag)));
        ASSERT_EQ(blocks.size(), cases.size());
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const QVariantList block = blocks[i].toList();
            const double left = block.value(0).toDouble();
            const double right = block.value(1).toDouble();
            const std::string formula = cases[i].formula.toStdString();
            EXPECT_EQ(block.value(2).toBool(), cases[i].wide) << formula;
            // Half a pixel for the rounding of the scroll position.
            EXPECT_GE(block.value(3).toDouble(), left - 0.5) << "the start is out of reach: " << formula;
            EXPECT_LE(block.value(4).toDouble(), right + 0.5) << "the end is out of reach: " << formula;
            if (!cases[i].wide) {
                EXPECT_NEAR(block.value(5).toDouble(), (left + right) / 2, 1) << formula;
            }
        }
    }
    L10n::setCurrent(ResolvedAppLanguage::english);
}

// On paper a formula wider than the column is scaled down into it, never cut, and no scroll bar
// is printed; one that fits keeps its size and its place in the middle.
TEST_F(MarkdownWindowTest, AWideFormulaIsScaledIntoThePapersColumnWithNoScrollBar)
{
    for (const auto& [language, tag] : bothLanguages) {
        reopenIn(language);
        loadAndWait(QStringLiteral("Before 公式之前\n\n") + wideFormula()
            + QStringLiteral("\n\nBetween, $\\text{inline}$ here.\n\n$$\\text{fits}$$\n\nAfter.\n"));
        ASSERT_TRUE(exportedPdf(QStringLiteral("wide-%1.pdf").arg(QLatin1StringView(tag))));
        const QString screenshot = QCoreApplication::applicationDirPath()
            + QStringLiteral("/screenshots/markdown-wide-formula-pdf-%1").arg(QLatin1StringView(tag));
        run("pdftoppm", { "-r", "100", "-png", "-singlefile", nextSavePath, screenshot });

        const QString words = run("pdftotext", { "-bbox", "-f", "1", "-l", "1", nextSavePath, "-" });
        const std::optional<QRectF> first = wordBox(words, "first");
        const std::optional<QRectF> last = wordBox(words, "last");
        const std::optional<QRectF> between = wordBox(words, "Between,");
        const std::optional<QRectF> inlined = wordBox(words, "inline");
        const std::optional<QRectF> fits = wordBox(words, "fits");
        ASSERT_TRUE(first && last && between && inlined && fits) << words.toStdString();
        // A4 less the half-inch page margins and the page's own margins of 24 px (18 pt).
        const double columnLeft = 36 + 18;
        const double columnRight = 595.28 - 36 - 18;
        EXPECT_GE(first->left(), columnLeft - 0.5) << words.toStdString();
        EXPECT_LE(last->right(), columnRight + 0.5) << words.toStdString();
        EXPECT_NEAR(first->center().y(), last->center().y(), 0.5) << words.toStdString();
        // The wide formula is smaller than text; the one that fits is a display formula's size,
        // larger than the same text in a line.
        EXPECT_LT(first->height(), inlined->height()) << words.toStdString();
        EXPECT_GE(fits->height(), inlined->height()) << words.toStdString();
        EXPECT_LE(fits->height(), inlined->height() * 1.2) << words.toStdString();
        EXPECT_NEAR(fits->center().x(), (columnLeft + columnRight) / 2, 1) << words.toStdString();

        // Below the wide formula, down to the next paragraph, the page is blank: no scroll bar.
        run("pdftoppm",
            { "-r", "72", "-gray", "-singlefile", "-f", "1", "-l", "1", nextSavePath,
                folder.filePath("wide") });
        const QImage page(folder.filePath("wide.pgm"));
        ASSERT_FALSE(page.isNull());
        const QRect below
            = QRectF(QPointF(columnLeft, last->bottom() + 1), QPointF(columnRight, between->top() - 1))
                  .toAlignedRect();
        ASSERT_GT(below.height(), 0) << words.toStdString();
        int inked = 0;
        for (int y = below.top(); y <= below.bottom(); ++y) {
            for (int x = below.left(); x <= below.right(); ++x)
                inked += qGray(page.pixel(x, y)) < 250 ? 1 : 0;
        }
        EXPECT_EQ(inked, 0) << "something is printed under the formula";
    }
    L10n::setCurrent(ResolvedAppLanguage::english);
}

// A long document as people write them: prose in paragraphs, a formula now and then.
QString longNotes(qsizetype size)
{
    QString notes;
    for (int line = 0; notes.size() < size; ++line) {
        notes += QStringLiteral("A line of **notes** with some words that run on for a while, line %1.\n")
                     .arg(line);
        if (line % 40 == 39)
            notes += QStringLiteral("Where $x^2 + y^2 = r^2$ holds.\n\n");
    }
    return notes;
}

TEST_F(MarkdownWindowTest, AThreeMegabyteDocumentStillPreviews)
{
    loadAndWait(longNotes(3 * 1024 * 1024), 150000);
    EXPECT_TRUE(window->preview().url().scheme() == QLatin1StringView(WebEngineStartup::pageScheme()));
}

TEST_F(MarkdownWindowTest, ALongDocumentExportsToPdfWhileTheWindowAndItsPreviewKeepAnswering)
{
    // About thirty pages; QUORVEL_PDF_EXPORT_KB asks for another size, to measure.
    const int kilobytes = qEnvironmentVariableIsSet("QUORVEL_PDF_EXPORT_KB")
        ? qEnvironmentVariableIntValue("QUORVEL_PDF_EXPORT_KB")
        : 100;
    loadAndWait(longNotes(kilobytes * 1024), 150000);
    QWidget* progress = window->findChild<QWidget*>(QStringLiteral("pdfExportProgress"));
    ASSERT_TRUE(progress);
    EXPECT_FALSE(progress->isVisible());

    // A beat every 20 ms: the longest wait between two is how long the window could not answer.
    QElapsedTimer clock;
    qint64 lastBeat = 0;
    qint64 longestWait = 0;
    bool progressShown = false;
    QTimer beat;
    beat.setInterval(20);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longestWait = std::max(longestWait, clock.elapsed() - lastBeat);
        lastBeat = clock.elapsed();
        progressShown = progressShown || progress->isVisible();
    });
    bool finished = false;
    bool ok = false;
    QObject::connect(window.get(), &MarkdownWindow::pdfExportFinished, [&](bool result) {
        finished = true;
        ok = result;
    });
    nextSavePath = folder.filePath("long.pdf");
    clock.start();
    beat.start();
    window->exportPDF();

    // The user types on meanwhile, and the preview follows before the export is done.
    window->editor().moveCursor(QTextCursor::Start);
    window->editor().insertPlainText(QStringLiteral("Typed while exporting\n\n"));
    bool shown = false;
    QObject::connect(window.get(), &MarkdownWindow::previewShown, [&] { shown = true; });
    window->renderPreviewNow();
    ASSERT_TRUE(processEventsUntil([&] { return shown || finished; }, 240000));
    EXPECT_TRUE(shown && !finished) << "the preview waited for the export";

    ASSERT_TRUE(processEventsUntil([&] { return finished; }, 240000));
    beat.stop();
    std::printf("PDF export of %d kB: %lld ms, longest wait between beats %lld ms\n", kilobytes,
        static_cast<long long>(clock.elapsed()), static_cast<long long>(longestWait));
    ASSERT_TRUE(ok);
    EXPECT_LT(longestWait, 500);
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(progress->isVisible());
    const QString info = run("pdfinfo", { nextSavePath });
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+59[45]\\.\\d* x 841\\.\\d* pts")))
        << info.toStdString();
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    EXPECT_GT(pages.captured(1).toInt(), kilobytes / 5) << info.toStdString();
    // What was exported is the text as it stood when asked.
    const QString text = run("pdftotext", { "-l", "1", nextSavePath, "-" });
    EXPECT_FALSE(text.contains("Typed while exporting")) << text.toStdString();
}

TEST_F(MarkdownWindowTest, ARendererEndedFromOutsideDuringAnExportGivesTheAlertAndLeavesTheWindowUsable)
{
    loadAndWait(longNotes(200 * 1024), 150000);
    const qint64 previewRenderer = window->preview().page()->renderProcessPid();
    bool finished = false;
    bool ok = true;
    QObject::connect(window.get(), &MarkdownWindow::pdfExportFinished, [&](bool result) {
        finished = true;
        ok = result;
    });
    nextSavePath = folder.filePath("ended.pdf");
    window->exportPDF();

    // Every renderer the export starts is killed, as the kernel's out-of-memory killer would.
    int killed = 0;
    processEventsUntil(
        [&] {
            for (const qint64 pid : rendererProcesses()) {
                if (pid != previewRenderer && ::kill(pid_t(pid), SIGKILL) == 0)
                    ++killed;
            }
            return finished;
        },
        120000);

    ASSERT_TRUE(finished) << "the window stayed in its exporting state";
    ASSERT_GT(killed, 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(alerts, QStringList { "Could not export PDF." });
    EXPECT_EQ(alertDetails.value(0), L10n::tr(L10nKey::mdPdfExportRendererEnded));
    EXPECT_FALSE(QFile::exists(nextSavePath));
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("pdfExportProgress"))->isVisible());
    // The next export starts and completes.
    loadAndWait(QStringLiteral("# Again\n"));
    EXPECT_TRUE(exportedPdf("again.pdf"));
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(MarkdownWindowTest, AnExportPastAPartsLimitOrItsOuterBoundEndsThenWithTheAlertNamingIt)
{
    loadAndWait(QStringLiteral("# Notes\n\nA short page.\n"));
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        MarkdownPdfDeadlines::Limits time;
        QString detail;
    };
    const QList<Case> cases {
        { "a part", { milliseconds(2), milliseconds(900'000) },
            QStringLiteral("A part of the page was not printed within 1 seconds.") },
        { "the whole", { milliseconds(120'000), milliseconds(2) },
            QStringLiteral("Printing did not finish within 1 minutes.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        alertDetails.clear();
        window->setPdfExportLimits({ MarkdownPdfPlan::maximumDocumentBytes, c.time });
        QElapsedTimer clock;
        clock.start();

        EXPECT_FALSE(exportedPdf("late.pdf"));

        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(alerts, QStringList { "Could not export PDF." });
        EXPECT_EQ(alertDetails.value(0), c.detail);
        EXPECT_FALSE(QFile::exists(nextSavePath));
    }
    window->setPdfExportLimits({});
    EXPECT_TRUE(exportedPdf("in-time.pdf"));
}

TEST_F(MarkdownWindowTest, APreviewWhoseRendererEndedShowsItsPageAgain)
{
    loadAndWait(QStringLiteral("# Notes\n"));
    const QUrl shown = window->preview().url();
    bool shownAgain = false;
    QObject::connect(window.get(), &MarkdownWindow::previewShown, [&](bool ok) { shownAgain = ok; });

    ASSERT_EQ(::kill(pid_t(window->preview().page()->renderProcessPid()), SIGKILL), 0);

    ASSERT_TRUE(processEventsUntil([&] { return shownAgain; }));
    EXPECT_EQ(window->preview().url(), shown);
}

} // namespace

namespace {

const QString creme = QStringLiteral("Les élèves ont mangé une crème brûlée…");

QByteArray inEncoding(const char* encoding, const QString& text)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless);
    return encoder.encode(text);
}

struct AskedQuestion {
    QString title;
    QString action;
};

class MarkdownFileKeepingTest : public MarkdownWindowTest {
protected:
    MarkdownFileKeepingTest()
    {
        prompts.confirm = [this](QWidget*, const QString& title, const QString&, const QString& action) {
            asked.append({ title, action });
            if (whileAsked)
                whileAsked(asked.back());
            return agree;
        };
        window = std::make_unique<MarkdownWindow>(
            defaults, [](const QUrl&) {}, prompts);
        window->present();
    }

    QString fileWith(const QByteArray& bytes)
    {
        const QString path = folder.filePath(QStringLiteral("doc.md"));
        EXPECT_TRUE(writeFileContents(path, bytes));
        return path;
    }

    // Types at the end of the text, as a user does.
    void typeAtEnd(const QString& typed)
    {
        window->editor().moveCursor(QTextCursor::End);
        QTest::keyClicks(&window->editor(), typed);
    }

    bool readNoteShown() const
    {
        const auto* note = window->findChild<QLabel*>(QStringLiteral("markdownReadNote"));
        return note && note->isVisible();
    }

    QList<AskedQuestion> asked;
    bool agree = false;
    // Runs while a question is open, before it is answered with `agree`.
    std::function<void(const AskedQuestion&)> whileAsked;
};

const QString changedOnDisk = QStringLiteral("“doc.md” changed on disk since it was opened.");

// Opened, an x typed at its end and saved: the file gains the x and nothing else.
TEST_F(MarkdownFileKeepingTest, ATypedSaveChangesOnlyWhatWasTyped)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool damaged;
        QByteArray typed = "x"; // in the file's encoding
    } cases[] = {
        { "bad byte", creme.toUtf8() + "\xff", true },
        { "crlf", QByteArrayLiteral("# Notes\r\n\r\nCaf\xc3\xa9\r\n"), false },
        { "short latin-2", inEncoding("ISO-8859-2", QStringLiteral("Zażółć gęślą jaźń.")), false },
        { "short euc-kr", inEncoding("EUC-KR", QStringLiteral("안녕하세요 세계")), false },
        { "no-break spaces", QStringLiteral("Quoi\u00a0? « Oui\u00a0»\n").toUtf8(), false },
        { "utf-16 big-endian",
            "\xfe\xff" + inEncoding("UTF-16BE", QStringLiteral("# Notes\n\nHello 中文 é\n")), false,
            QByteArray("\0x", 2) },
        { "byte order mark and a bad byte", "\xef\xbb\xbf" + creme.toUtf8() + "\xff\n", true },
        // The editor holds these as line breaks.
        { "paragraph separators", QStringLiteral("one\u2029two\uFDD0three\uFDD1four\n").toUtf8(), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fileWith(c.bytes);
        ASSERT_TRUE(openedFile(path));
        EXPECT_EQ(readNoteShown(), c.damaged);
        typeAtEnd(QStringLiteral("x"));
        EXPECT_TRUE(window->save());
        EXPECT_EQ(fileContents(path).toHex(' ').toStdString(),
            QByteArray(c.bytes + c.typed).toHex(' ').toStdString());
    }
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(alerts.isEmpty());
}

// Edits around bad bytes, or deleting one of two side by side, write every bad byte the user
// did not delete back as it was, without a question.
TEST_F(MarkdownFileKeepingTest, EveryBadByteTheUserDidNotDeleteIsWrittenBack)
{
    const QByteArray line = creme.toUtf8();
    const struct {
        const char* name;
        QByteArray bytes;
        std::function<void(QPlainTextEdit&)> edit;
        QByteArray written;
    } cases[] = {
        { "lines 1 and 3 edited, the bad byte on line 2", line + "\n\xff two\nthree\n",
            [](QPlainTextEdit& editor) {
                QTest::keyClick(&editor, Qt::Key_Home, Qt::ControlModifier);
                QTest::keyClicks(&editor, QStringLiteral("A"));
                QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClick(&editor, Qt::Key_Up);
                QTest::keyClicks(&editor, QStringLiteral("B"));
            },
            "A" + line + "\n\xff two\nBthree\n" },
        { "the second of two side by side deleted", line + "\xff\xfe",
            [](QPlainTextEdit& editor) {
                QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClick(&editor, Qt::Key_Backspace);
            },
            line + "\xff" },
        { "the first of two side by side deleted", line + "\xff\xfe",
            [](QPlainTextEdit& editor) {
                QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClick(&editor, Qt::Key_Left);
                QTest::keyClick(&editor, Qt::Key_Backspace);
            },
            line + "\xfe" },
        { "a bad byte typed over and the typing undone", line + "\xff\xfe",
            [](QPlainTextEdit& editor) {
                QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClick(&editor, Qt::Key_Left, Qt::ShiftModifier);
                QTest::keyClicks(&editor, QStringLiteral("x"));
                QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
                QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClicks(&editor, QStringLiteral("y"));
            },
            line + "\xff\xfey" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fileWith(c.bytes);
        ASSERT_TRUE(openedFile(path));
        c.edit(window->editor());
        EXPECT_TRUE(window->save());
        EXPECT_EQ(fileContents(path).toHex(' ').toStdString(), c.written.toHex(' ').toStdString());
    }
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(MarkdownFileKeepingTest, AReplacementCharacterOrALetterBeyondTheEncodingIsWrittenOnlyWithTheUsersWord)
{
    // A � pasted into a file with bad bytes cannot be written as the bytes it may have stood for.
    const QByteArray damaged = creme.toUtf8() + "\xff\xfe";
    const QString path = fileWith(damaged);
    ASSERT_TRUE(openedFile(path));
    window->editor().moveCursor(QTextCursor::End);
    window->editor().insertPlainText(QStringLiteral("\uFFFD"));
    EXPECT_FALSE(window->save());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, L10n::tr(L10nKey::mdDamagedBytesEditedTitle));
    EXPECT_EQ(fileContents(path), damaged);
    EXPECT_TRUE(window->isDirty());
    agree = true;
    EXPECT_TRUE(window->save());
    EXPECT_EQ(fileContents(path), damaged + "\xef\xbf\xbd");
    EXPECT_TRUE(readNoteShown());

    const QByteArray latin2 = inEncoding("ISO-8859-2", QStringLiteral("Zażółć gęślą jaźń."));
    agree = false;
    asked.clear();
    ASSERT_TRUE(openedFile(fileWith(latin2)));
    window->editor().moveCursor(QTextCursor::End);
    window->editor().insertPlainText(QStringLiteral("你"));
    EXPECT_FALSE(window->save());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].action, L10n::tr(L10nKey::mdSaveAsUtf8));
    EXPECT_EQ(fileContents(path), latin2);
    agree = true;
    EXPECT_TRUE(window->save());
    EXPECT_EQ(fileContents(path), window->text().toUtf8());
}

// A bad byte the user deletes is gone from the file, and the next save keeps the others' bytes.
TEST_F(MarkdownFileKeepingTest, ABadByteDeletedIsGoneAndTheOthersStayAtTheNextSave)
{
    const QString path = fileWith("\xff" + creme.toUtf8() + "\xfe");
    ASSERT_TRUE(openedFile(path));
    QTest::keyClick(&window->editor(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&window->editor(), Qt::Key_Delete);
    EXPECT_TRUE(window->save());
    EXPECT_EQ(fileContents(path), creme.toUtf8() + "\xfe");
    EXPECT_TRUE(readNoteShown());
    typeAtEnd(QStringLiteral("x"));
    EXPECT_TRUE(window->save());
    EXPECT_EQ(fileContents(path), creme.toUtf8() + "\xfex");
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(MarkdownFileKeepingTest, AChangeAnotherProgramMadeIsOverwrittenOnlyWithTheUsersWord)
{
    const QString path = fileWith("mine\n");
    ASSERT_TRUE(openedFile(path));
    ASSERT_TRUE(writeFileContents(path, "theirs\n"));
    typeAtEnd(QStringLiteral("x"));
    EXPECT_FALSE(window->save());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, changedOnDisk);
    EXPECT_EQ(asked[0].action, QStringLiteral("Overwrite"));
    EXPECT_EQ(fileContents(path), "theirs\n");
    EXPECT_TRUE(window->isDirty());

    agree = true;
    EXPECT_TRUE(window->save());
    EXPECT_EQ(fileContents(path), "mine\nx");
    // Its own save is no change of another program's; a file deleted meanwhile is written anew.
    asked.clear();
    typeAtEnd(QStringLiteral("y"));
    EXPECT_TRUE(window->save());
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(window->save());
    EXPECT_EQ(fileContents(path), "mine\nxy");
    EXPECT_TRUE(asked.isEmpty());
}

// Another program that touches the file or puts the same bytes back is not asked about; one that
// put other bytes there is.
TEST_F(MarkdownFileKeepingTest, OnlyOtherBytesOnDiskAreAskedAbout)
{
    const auto renamedOver = [](const QByteArray& bytes) {
        return [bytes](const QString& path) {
            const QString other = path + QStringLiteral(".new");
            return writeFileContents(other, bytes)
                && ::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0;
        };
    };
    const struct {
        const char* name;
        std::function<bool(const QString& path)> change;
        bool askedAbout;
    } cases[] = {
        { "touched",
            [](const QString& path) {
                // Seconds on, so that the file's time moves however coarse its clock.
                const timespec times[2] = { { 0, UTIME_OMIT }, { ::time(nullptr) + 5, 0 } };
                return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
            },
            false },
        { "mode changed",
            [](const QString& path) { return ::chmod(QFile::encodeName(path).constData(), 0600) == 0; },
            false },
        { "the same bytes renamed over it", renamedOver("mine\n"), false },
        { "other bytes renamed over it", renamedOver("theirs\n"), true },
    };
    // A case that failed leaves its edits: the next one does not keep them.
    decision = MarkdownPrompts::Decision::discard;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        const QString path = fileWith("mine\n");
        ASSERT_TRUE(openedFile(path));
        typeAtEnd(QStringLiteral("x"));
        ASSERT_TRUE(c.change(path));
        EXPECT_EQ(window->save(), !c.askedAbout);
        EXPECT_EQ(asked.size(), c.askedAbout ? 1 : 0);
        EXPECT_EQ(fileContents(path).toStdString(), c.askedAbout ? "theirs\n" : "mine\nx");
        EXPECT_EQ(window->isDirty(), c.askedAbout);
        // Saved again: its own save is nothing to ask about.
        asked.clear();
        typeAtEnd(QStringLiteral("y"));
        agree = false;
        EXPECT_EQ(window->save(), !c.askedAbout);
        EXPECT_EQ(asked.size(), c.askedAbout ? 1 : 0);
    }
}

// A file asked for while Save asks a question opens once the question is answered: read and put
// in the window under the question, it was the file the answer then wrote the other document into.
TEST_F(MarkdownFileKeepingTest, AFileAskedForWhileSaveAsksOpensAfterTheAnswer)
{
    const QByteArray damaged = creme.toUtf8() + "\xff";
    const QString path = fileWith(damaged);
    const QString other = folder.filePath(QStringLiteral("other.md"));
    ASSERT_TRUE(writeFileContents(other, "# Other\n"));
    ASSERT_TRUE(openedFile(path));
    window->editor().moveCursor(QTextCursor::End);
    window->editor().insertPlainText(QStringLiteral("\uFFFD"));
    decision = MarkdownPrompts::Decision::discard;
    agree = true;
    whileAsked = [&](const AskedQuestion&) {
        whileAsked = nullptr;
        window->openFile(other);
        // A read started under the question has ended, and its file is in the window.
        ASSERT_TRUE(processEventsUntil([&] { return !window->isOpening(); }));
    };
    EXPECT_TRUE(readAfter([&] { EXPECT_TRUE(window->save()); }));
    EXPECT_EQ(fileContents(path), damaged + "\xef\xbf\xbd");
    EXPECT_EQ(fileContents(other), "# Other\n");
    EXPECT_EQ(window->editor().toPlainText().toStdString(), "# Other\n");
    EXPECT_FALSE(window->isDirty());
}

// A file whose read was under way when Save began, and which ends under Save's question or while
// the save compares the file on disk, is loaded once the save is settled: loaded before, it was
// the file the save then wrote the other document into. Edits left unsaved are asked about first.
TEST_F(MarkdownFileKeepingTest, AReadEndingWhileASaveIsSettledLoadsItsFileAfterTheSave)
{
    int askedToSave = 0;
    prompts.askToSave = [&](QWidget*, const QString&, const QString&) {
        ++askedToSave;
        return decision;
    };
    window = std::make_unique<MarkdownWindow>(
        defaults, [](const QUrl&) {}, prompts);
    window->present();
    const QString other = folder.filePath(QStringLiteral("other.md"));
    // The read of `other` waits to be let go; `returned` is let go as it returns.
    const auto letGo = std::make_shared<QSemaphore>();
    const auto returned = std::make_shared<QSemaphore>();
    const auto letReadsEnd = qScopeGuard([letGo] { letGo->release(100); });
    window->setFileReader([letGo, returned, other](const QString& path) {
        if (path != other)
            return MarkdownFileReader::read(path);
        letGo->acquire();
        MarkdownFileReader::Outcome outcome = MarkdownFileReader::read(path);
        returned->release();
        return outcome;
    });
    const auto readOfOtherEnds = [&] {
        letGo->release();
        // Without running the window's events: its end comes in where the save runs them.
        returned->acquire();
    };

    const QByteArray western = inEncoding("windows-1252", creme + QStringLiteral(" Très bien.\n"));
    const auto discard = MarkdownPrompts::Decision::discard;
    const auto cancel = MarkdownPrompts::Decision::cancel;
    const struct {
        const char* name;
        QByteArray bytes;
        QString typed;
        bool changedOnDisk; // "theirs\n" written by another program before the save
        bool endsUnderTheQuestion; // else while the file on disk is compared, before the question
        bool agree;
        MarkdownPrompts::Decision decision; // on edits left unsaved
    } cases[] = {
        { "Save as UTF-8", western, QStringLiteral("中"), false, true, true, discard },
        { "Overwrite", "mine\n", QStringLiteral("x"), true, true, true, discard },
        { "compared, then Overwrite", "mine\n", QStringLiteral("x"), true, false, true, discard },
        { "Save as UTF-8 cancelled, edits kept", western, QStringLiteral("中"), false, true, false, cancel },
        { "compared, Overwrite cancelled, edits let go", "mine\n", QStringLiteral("x"), true, false, false,
            discard },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        decision = discard;
        const QString path = fileWith(c.bytes);
        ASSERT_TRUE(writeFileContents(other, "# Other\n"));
        ASSERT_TRUE(openedFile(path));
        window->editor().moveCursor(QTextCursor::End);
        window->editor().insertPlainText(c.typed);
        const QString edited = window->text();
        if (c.changedOnDisk) {
            ASSERT_TRUE(writeFileContents(path, "theirs\n"));
        }
        asked.clear();
        askedToSave = 0;
        agree = c.agree;
        decision = c.decision;
        QSignalSpy ended(window.get(), &MarkdownWindow::fileReadEnded);
        whileAsked = [&](const AskedQuestion&) {
            if (!c.endsUnderTheQuestion || asked.size() > 1)
                return;
            readOfOtherEnds();
            // As the question's own loop would take it in; it comes at once when it comes.
            processEventsUntil([&] { return !ended.isEmpty(); }, 500);
        };
        EXPECT_TRUE(readAfter([&] {
            window->openFile(other);
            if (!c.endsUnderTheQuestion)
                readOfOtherEnds();
            EXPECT_EQ(window->save(), c.agree);
        }));

        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].title.toStdString(),
            (c.changedOnDisk ? changedOnDisk : L10n::tr(L10nKey::mdOutsideEncodingTitle)).toStdString());
        const QByteArray kept = c.changedOnDisk ? QByteArray("theirs\n") : c.bytes;
        EXPECT_EQ(fileContents(path).toStdString(), (c.agree ? edited.toUtf8() : kept).toStdString());
        EXPECT_EQ(fileContents(other).toStdString(), "# Other\n");
        EXPECT_EQ(askedToSave, c.agree ? 0 : 1);
        const bool otherLoaded = c.agree || c.decision == discard;
        EXPECT_EQ(window->filePath(), otherLoaded ? other : path);
        EXPECT_EQ(
            window->text().toStdString(), (otherLoaded ? QStringLiteral("# Other\n") : edited).toStdString());
        EXPECT_EQ(window->isDirty(), !otherLoaded);
    }
}

// The file is looked at right before it is written: a change made while another question is open
// is asked about after it.
TEST_F(MarkdownFileKeepingTest, AChangeMadeWhileAnotherQuestionIsOpenIsAskedAbout)
{
    const struct {
        const char* name;
        QByteArray bytes;
        std::function<void(QPlainTextEdit& editor)> edit;
        QString question;
    } cases[] = {
        { "beyond the encoding", inEncoding("windows-1252", creme + QStringLiteral(" Très bien.\n")),
            [](QPlainTextEdit& editor) {
                editor.moveCursor(QTextCursor::End);
                editor.insertPlainText(QStringLiteral("中"));
            },
            L10n::tr(L10nKey::mdOutsideEncodingTitle) },
        // A � typed where bad bytes are kept: written as the character, it could not be told from
        // them.
        { "over bad bytes", creme.toUtf8() + "\xff\xfe",
            [](QPlainTextEdit& editor) {
                editor.moveCursor(QTextCursor::End);
                editor.insertPlainText(QString(QChar::ReplacementCharacter));
            },
            L10n::tr(L10nKey::mdDamagedBytesEditedTitle) },
    };
    decision = MarkdownPrompts::Decision::discard;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fileWith(c.bytes);
        ASSERT_TRUE(openedFile(path));
        c.edit(window->editor());
        asked.clear();
        whileAsked = [&](const AskedQuestion& question) {
            if (question.title == c.question) {
                ASSERT_TRUE(writeFileContents(path, "theirs\n"));
            }
            agree = question.title == c.question;
        };
        EXPECT_FALSE(window->save());
        QStringList titles;
        for (const AskedQuestion& question : asked)
            titles.append(question.title);
        EXPECT_EQ(
            titles.join(u" | ").toStdString(), QString(c.question + u" | " + changedOnDisk).toStdString());
        EXPECT_EQ(fileContents(path).toStdString(), "theirs\n");
        EXPECT_TRUE(window->isDirty());

        whileAsked = nullptr;
        agree = true;
        EXPECT_TRUE(window->save());
        EXPECT_NE(fileContents(path), "theirs\n");
        EXPECT_FALSE(window->isDirty());
    }
}

TEST_F(MarkdownFileKeepingTest, ExportsWriteThroughASymbolicLink)
{
    loadAndWait(QStringLiteral("# Notes\n"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("real")));
    for (const QString& extension : { QStringLiteral("html"), QStringLiteral("pdf") }) {
        SCOPED_TRACE(extension.toStdString());
        const QString target = folder.filePath(QStringLiteral("real/out.") + extension);
        const QString link = folder.filePath(QStringLiteral("link.") + extension);
        ASSERT_TRUE(writeFileContents(target, "old"));
        ASSERT_TRUE(QFile::link(target, link));
        nextSavePath = link;
        if (extension == u"html")
            window->exportHTML();
        else
            ASSERT_TRUE(exportedPdf(QStringLiteral("link.pdf")));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_NE(fileContents(target), "old");
        EXPECT_FALSE(fileContents(target).isEmpty());
    }
    EXPECT_TRUE(alerts.isEmpty());
}

// The note on bytes that are not UTF-8 and the question on a file changed on disk, as they look.
TEST_F(MarkdownFileKeepingTest, TheReadNoteAndTheDiskQuestionSpeakBothLanguages)
{
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    for (const auto& [language, tag] : bothLanguages) {
        L10n::setCurrent(language);
        prompts.confirm = MarkdownPrompts::dialogs().confirm;
        window = std::make_unique<MarkdownWindow>(
            defaults, [](const QUrl&) {}, prompts);
        window->present();
        const QString path = fileWith(creme.toUtf8() + "\xff\n");
        ASSERT_TRUE(openedFile(path));
        ASSERT_TRUE(readNoteShown());
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("markdownReadNote"))->text(),
            L10n::tr(L10nKey::mdDamagedBytesNote));
        ASSERT_TRUE(writeFileContents(path, "theirs\n"));
        QString question;
        // Looked for on a timer of the question's own loop: the save may run loops of its own
        // before it asks, which a wait begun here would hold up.
        QTimer look;
        look.setInterval(50);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            look.stop();
            question = box->text();
            EXPECT_TRUE(window->grab().save(
                shots + QStringLiteral("/markdown-read-note-%1.png").arg(QLatin1StringView(tag))));
            EXPECT_TRUE(box->grab().save(
                shots + QStringLiteral("/markdown-changed-on-disk-%1.png").arg(QLatin1StringView(tag))));
            box->reject();
        });
        look.start();
        EXPECT_FALSE(window->save());
        EXPECT_EQ(question, L10n::tr(L10nKey::mdChangedOnDiskTitleFormat, QStringLiteral("doc.md")));
        EXPECT_EQ(fileContents(path), "theirs\n");
    }
    L10n::setCurrent(ResolvedAppLanguage::english);
}

} // namespace
