/*
 * Drives a Markdown window inside the test process, first alone with scripted dialogs, then
 * through a whole application environment whose language is switched. In the first group a test
 * sets the answers the dialogs will give, calls the window, and reads back what the callbacks
 * recorded, the files on disk and the preview's address. Rendering, PDF export and link clicks
 * finish later, so those tests spin the event loop until a signal or callback has arrived. The
 * second group checks which windows survive a language change, and flushes deferred deletions by
 * hand before looking.
 */
#include "desk/MarkdownPreview.h"
#include "desk/MarkdownWindow.h"
#include "desk/DeskToolsWiring.h"
#include "desk/WebEngineStartup.h"
#include "environment/AppEnvironment.h"
#include "environment/AppServices.h"
#include "environment/PlatformServices.h"
#include "l10n/L10n.h"
#include "settings/SettingsModel.h"
#include "markdown/MarkdownPage.h"
#include "settings/PreferenceStore.h"
#include "support/FileContents.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace quorvel;

namespace {

// The engine's switches and page scheme must be in place before the test's QApplication exists.
const bool enginePrepared = (WebEngineStartup::prepare(), true);

// Waits in slices of at most 50 ms, so a condition that no event announces is still looked at
// again soon. The last evaluation decides the result: a condition that turns true in the final
// slice counts as met, even with the time used up.
template <typename Condition> bool processEventsUntil(Condition condition, int milliseconds = 30000)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

// Gives standard output only. A program that cannot start yields an empty string, which then fails
// the caller's expectation about its text.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class MarkdownWindowTest : public ::testing::Test {
protected:
    MarkdownWindowTest()
    {
        // The callbacks capture the fixture, not the values, so a test can change a path or the
        // decision between two calls and the next dialog sees it. An empty path stands for a
        // dialog the user cancelled.
        prompts.chooseSavePath = [this](QWidget*, const QString& suggested) {
            suggestedNames.append(suggested);
            return nextSavePath;
        };
        prompts.chooseOpenPath = [this](QWidget*, const QString&) { return nextOpenPath; };
        prompts.askToSave = [this](QWidget*, const QString&, const QString&) { return decision; };
        prompts.alert = [this](QWidget*, const QString& message, const QString&) { alerts.append(message); };
        window = std::make_unique<MarkdownWindow>(defaults, [this](const QUrl& url) { opened.append(url); }, prompts);
        window->present();
    }

    void loadAndWait(const QString& markdown, const QString& path = {})
    {
        bool shown = false;
        // Connected before the load, so a preview shown during the call itself is not missed.
        const auto connection = QObject::connect(window.get(), &MarkdownWindow::previewShown, [&] { shown = true; });
        window->load(markdown, path);
        ASSERT_TRUE(processEventsUntil([&] { return shown; }));
        QObject::disconnect(connection);
    }

    void clickPreviewAt(QPoint point)
    {
        // The web view hands its input to an inner widget, its focus proxy; events sent to the
        // view itself would not reach the page.
        QWidget* target = window->preview().focusProxy();
        ASSERT_TRUE(target);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The button list holds the state after the event: left while pressed, none once
            // released.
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
    QList<QUrl> opened;
    // Declared last and so destroyed first, while the store and the fields its callbacks use still
    // exist.
    std::unique_ptr<MarkdownWindow> window;
};

TEST_F(MarkdownWindowTest, DISABLED_ExportsThePageAsHtmlByteForByteAndAsPdfWithTheFormula)
{
    const QString document = QStringLiteral("# Notes\n\nHalf is $\\frac{1}{2}$ here.\n");
    loadAndWait(document);
    nextSavePath = folder.filePath("out.html");
    window->exportHTML();
    // Read with no wait in between: the HTML must be on disk when the export returns, unlike the
    // PDF, which reports through a signal.
    EXPECT_EQ(fileContents(nextSavePath), MarkdownPage::render(document).toUtf8());

    nextSavePath = folder.filePath("out.pdf");
    bool finished = false;
    bool ok = false;
    QObject::connect(window.get(), &MarkdownWindow::pdfExportFinished, [&](bool result) {
        finished = true;
        ok = result;
    });
    window->exportPDF();
    ASSERT_TRUE(processEventsUntil([&] { return finished; }));
    ASSERT_TRUE(ok);
    EXPECT_EQ(suggestedNames, (QStringList{"Document.html", "Document.pdf"}));
    const QString text = run("pdftotext", {"-layout", nextSavePath, "-"});
    EXPECT_TRUE(text.contains("Notes")) << text.toStdString();
    // A stacked fraction puts its numerator and denominator on lines of their own.
    const QStringList lines = text.split(u'\n');
    const auto numerator = std::find_if(lines.cbegin(), lines.cend(), [](const QString& line) { return line.trimmed() == u"1"; });
    EXPECT_NE(numerator, lines.cend()) << text.toStdString();
    EXPECT_EQ(run("pdfinfo", {nextSavePath}).contains(QRegularExpression("Pages:\\s+1\\n")), true);
}

TEST_F(MarkdownWindowTest, DISABLED_OnlyWebAndMailLinksLeaveThePreview)
{
    // Each link is a heading filling the top of the page, so a click near the top hits it.
    for (const QString& target : {QStringLiteral("#notes"), QStringLiteral("file:///etc/passwd"), QStringLiteral("other.md"),
             QStringLiteral("https://example.org/x")}) {
        // A single arg() call fills every %1, so the target is both the link's text, four times
        // over for a wide heading, and its address.
        loadAndWait(QStringLiteral("# [%1 %1 %1 %1](%1)\n\n## notes\n").arg(target));
        const QUrl before = window->preview().url();
        clickPreviewAt(QPoint(40, 30));
        if (target.startsWith("https")) {
            ASSERT_TRUE(processEventsUntil([&] { return !opened.isEmpty(); }));
        }
        EXPECT_EQ(window->preview().url(), before) << target.toStdString();
    }
    // The list gathers over all four rounds, so a link wrongly let out in an earlier round would
    // show here as an extra entry.
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://example.org/x")});
}

TEST_F(MarkdownWindowTest, ABinaryFileIsNeverBoundNorWritten)
{
    const QString binary = folder.filePath("image.md");
    QByteArray bytes(2048, '\0');
    // 37 is odd, so each run of 256 bytes takes every byte value once, zero included: 0, 37, 74,
    // and at index 7 it wraps, 259 becoming 3.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 37) & 0xff);
    QFile file(binary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    loadAndWait(QStringLiteral("kept"));
    EXPECT_FALSE(window->openFile(binary));
    EXPECT_EQ(alerts, QStringList{"Could not open the file."});
    EXPECT_EQ(window->editor().toPlainText(), "kept");
    EXPECT_TRUE(window->filePath().isEmpty());
    EXPECT_FALSE(defaults.contains("markdown.recentFiles"));
    // With no path to offer, save has nowhere to write unless the refused file had been bound
    // after all; the byte comparison would then show it overwritten.
    nextSavePath.clear();
    window->save();
    EXPECT_EQ(fileContents(binary), bytes);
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
    EXPECT_EQ(defaults.stringListValue("markdown.recentFiles"), QStringList{nextSavePath});

    // Save in the unsaved-changes question of an untitled document only starts Save As.
    window->newDocument();
    window->editor().insertPlainText("draft");
    decision = MarkdownPrompts::Decision::save;
    nextSavePath.clear();
    nextOpenPath = folder.filePath("notes.md");
    // The path to open is valid, so only the unfinished save keeps the draft from being replaced.
    window->openDocument();
    EXPECT_EQ(window->editor().toPlainText(), "draft");
}

TEST_F(MarkdownWindowTest, DISABLED_AThreeMegabyteDocumentStillPreviews)
{
    QString big;
    // Each line is 35 ASCII characters, so the loop stops after 89,878 lines, at 3,145,730
    // characters.
    while (big.size() < 3 * 1024 * 1024)
        big += QStringLiteral("Line with **bold** and $x^2$ text.\n");
    loadAndWait(big);
    EXPECT_TRUE(window->preview().url().scheme() == QLatin1StringView(WebEngineStartup::pageScheme()));
}

} // namespace

namespace {

// Looks the text up in the language current at the call, so after a switch a button still reading
// the old language does not match.
bool hasButtonReading(const QWidget& window, L10nKey key)
{
    const QString text = L10n::tr(key);
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    return std::any_of(buttons.begin(), buttons.end(), [&](const QPushButton* button) { return button->text() == text; });
}

// The member order matters: the variables read the folder's path, and the environment is built
// from the three members above it.
struct DeskEnvironment {
    QTemporaryDir bindingsDir;
    QProcessEnvironment variables = [this] {
        QProcessEnvironment v;
        v.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), bindingsDir.path());
        return v;
    }();
    SettingsModel settings{std::make_shared<PreferenceStore>(), QProcessEnvironment()};
    PlatformServices platform{variables};
    AppEnvironment environment{settings, variables, platform};

    // The language is global to the process; left in Chinese, it would leak into later tests.
    ~DeskEnvironment() { L10n::setCurrent(ResolvedAppLanguage::english); }
    DeskToolsWiring& desk() { return environment.deskTools(); }
    void switchToChinese()
    {
        // Set before the announcement, so whoever rebuilds its texts on hearing it already reads
        // the new language.
        L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
        environment.services().announceLanguageChange();
    }
};

} // namespace

TEST(DeskLanguageChange, AnEditorWithUnsavedTextStaysOpenWithItAndSpeaksTheNewLanguage)
{
    DeskEnvironment f;
    f.desk().showMarkdown();
    QPointer<MarkdownWindow> window = f.desk().markdownWindow();
    ASSERT_NE(window, nullptr);
    window->editor().insertPlainText(QStringLiteral("unsaved draft"));
    ASSERT_TRUE(window->isDirty());

    f.switchToChinese();
    // No event loop runs here, so a window given to deleteLater would still be alive and the
    // checks below would pass wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_NE(window, nullptr);
    EXPECT_EQ(f.desk().markdownWindow(), window.data());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isDirty());
    EXPECT_EQ(window->editor().toPlainText(), QStringLiteral("unsaved draft"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled — Edited"));
    EXPECT_TRUE(hasButtonReading(*window, L10nKey::mdSave));
    EXPECT_TRUE(hasButtonReading(*window, L10nKey::mdSaveAs));
}

TEST(DeskLanguageChange, ACleanEditorAndTheCalendarAreDroppedAndComeBackInTheNewLanguage)
{
    DeskEnvironment f;
    f.desk().showMarkdown();
    f.desk().showCalendar();
    f.desk().showCalculator();
    QPointer<MarkdownWindow> clean = f.desk().markdownWindow();
    // Only compared, never followed: the same address means the calculator was kept rather than
    // rebuilt.
    const CalculatorWindow* calculator = f.desk().calculatorWindow();

    f.switchToChinese();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(clean, nullptr);
    EXPECT_EQ(f.desk().markdownWindow(), nullptr);
    EXPECT_EQ(f.desk().calendarWindow(), nullptr);
    EXPECT_EQ(f.desk().calculatorWindow(), calculator);
    f.desk().showMarkdown();
    ASSERT_NE(f.desk().markdownWindow(), nullptr);
    EXPECT_TRUE(hasButtonReading(*f.desk().markdownWindow(), L10nKey::mdSave));
}
