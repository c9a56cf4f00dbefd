/*
 * Types into the panel's search pane as a user would and checks the result rows, the calculator
 * answer and what gets run or copied. The tests share a PanelState with the pane: entering search
 * mode or typing changes the query there, the pane refills its rows from it, and runs, copies and
 * status texts come back as signals that the fixture records. Installed applications come from a
 * scan function supplied by the test, which is empty unless the test is about applications. Later
 * tests render the pane on a dark panel in both languages, measure it and save screenshots. The
 * language is global, so tests that change it set English again at the end.
 */
#include "app/panel/PanelSearchPane.h"

#include "app/panel/ActionIcon.h"
#include "app/panel/PanelCalculatorRow.h"
#include "app/panel/PanelResultListModel.h"
#include "app/panel/PanelResultRowView.h"
#include "app/panel/PanelScrollBar.h"
#include "core/l10n/L10n.h"
#include "core/panel/AppCatalog.h"
#include "core/panel/PanelState.h"
#include "core/settings/PreferenceStore.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/panel/PanelTestBindings.h"
#include "support/EventWait.h"
#include "support/ScreenshotPath.h"

using namespace quorvel;

namespace {

// Without a directKey the binding can be reached through its row but has no key of its own to
// show.
ActionBinding binding(ActionBindingKind kind, const QString& title, const QString& target,
    std::optional<QString> directKey = std::nullopt)
{
    return test::panelBinding(kind, title, target, {}, std::move(directKey));
}

// Key presses reach the field as a keyboard would deliver them, through its event filters.
void press(
    QWidget* target, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack
    // and the effect is visible as soon as press() returns.
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
}

// Meant for ASCII text. Letters are mapped by their distance from "a", so "c" gives Key_A + 2,
// which is Key_C; for other characters the character code already equals the Qt key code, as with
// "6" or "*". The text is passed along too, since that is what a line edit inserts.
void type(QWidget* target, const QString& text)
{
    for (const QChar character : text)
        press(target,
            character.isLetter() ? Qt::Key_A + (character.toLower().unicode() - u'a') : character.unicode(),
            character);
}

// Creates the parent folders first, so a test can name a file in "applications" without making the
// folder. The file is closed on return, before any scan reads it. A failed ASSERT ends this helper
// but not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList rowTitles(const PanelSearchPane& pane)
{
    QStringList titles;
    const PanelResultListModel* model = pane.resultsModel();
    for (int row = 0; row < model->rowCount(); ++row)
        titles.append(model->index(row, 0).data().toString());
    return titles;
}

// Each test gets a fresh state, preference store and temporary folder. Panes made within one test
// share them, which is how a test checks what outlives a pane.
class PanelSearchPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before every test of this fixture, so a test that left early while in Chinese cannot
        // change the texts the next one compares. A failed ASSERT here keeps the test body from
        // running.
        L10n::setCurrent(ResolvedAppLanguage::english);
        ASSERT_TRUE(home.isValid());
    }

    // Scans only the temporary data folder, so the machine's own applications stay out.
    AppIndexLoader::Scan scanOfTemporaryFolder() const
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        // Points at a folder that was not created. Leaving the variable out would not do, because
        // the XDG default then names the system's own data folders.
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), home.filePath(QStringLiteral("none")));
        const AppCatalog::Environment where
            = AppCatalog::Environment::fromProcess(environment, ResolvedAppLanguage::english);
        // The environment is copied into the lambda, as the scan runs after this function has
        // returned.
        return [where] { return AppCatalog::installedApps(where); };
    }

    // By default the scan finds no applications, so rows come from the bindings in state and the
    // pane's own entries. The signals are connected before the pane is handed out, so nothing it
    // reports to a test is missed.
    std::unique_ptr<PanelSearchPane> makePane(AppIndexLoader::Scan scan = [] { return InstalledAppList(); })
    {
        auto pane = std::make_unique<PanelSearchPane>(
            state, std::move(scan), AppIndexLoader::Stamp(), &preferences);
        QObject::connect(pane.get(), &PanelSearchPane::bindingRunRequested, pane.get(),
            [this](const ActionBinding& ran) { runs.append(ran.title); });
        QObject::connect(pane.get(), &PanelSearchPane::calculatorAnswerCopied, pane.get(),
            [this](const QString& text) { copied.append(text); });
        QObject::connect(pane.get(), &PanelSearchPane::statusChanged, pane.get(),
            [this](const QString& text) { status = text; });
        // The pane has no parent or layout here to give it a size, so it gets a fixed one.
        pane->resize(672, 360);
        return pane;
    }

    QTemporaryDir home;
    // Handed to makePane's panes by pointer, so a second pane in the same test finds what the
    // first one stored.
    PreferenceStore preferences;
    // Many tests rely on these two: "do" matches both, with Docs ahead of Downloads, and only Docs
    // has a direct key.
    PanelState state { { binding(ActionBindingKind::url, "Docs", "https://example.org/docs", "d"),
                           binding(ActionBindingKind::folder, "Downloads", "~/Downloads") },
        {}, FeatureModuleState {} };
    QStringList runs;
    QStringList copied;
    QString status;
};

TEST_F(PanelSearchPaneTest, CarriesTheAccessibilityIdentifiersAndRowHeight)
{
    const auto pane = makePane();
    EXPECT_EQ(pane->searchField()->objectName(), "QuorvelSearchField");
    EXPECT_EQ(pane->searchField()->accessibleName(), "QuorvelSearchField");
    EXPECT_EQ(pane->resultsTable()->objectName(), "QuorvelActionTable");
    EXPECT_EQ(pane->resultsTable()->accessibleName(), "QuorvelActionTable");
    pane->enterSearchMode({});
    EXPECT_EQ(pane->resultsTable()->rowHeight(0), 40);
    // Without an answer the calculator row is collapsed to no height, so it takes no room from the
    // table.
    EXPECT_EQ(pane->calculatorRow()->height(), 0);
}

// The fixture has no binding called Calculator, so this row is supplied by the search itself. The
// word is not an expression, hence no answer row.
TEST_F(PanelSearchPaneTest, TypingCalcOffersTheCalculatorActionWithoutAnAnswer)
{
    const auto pane = makePane();
    pane->enterSearchMode({});
    type(pane->searchField(), "calc");
    EXPECT_EQ(state.query, "calc");
    EXPECT_EQ(rowTitles(*pane), QStringList({ "Calculator" }));
    EXPECT_FALSE(pane->calculatorRow()->isShowingResult());
    EXPECT_EQ(pane->calculatorRow()->height(), 0);
}

// Follows one answer from the keys to the clipboard. The copied signal carries the bare value, and
// the receipt text is built from it separately.
TEST_F(PanelSearchPaneTest, AnExpressionShowsTheAnswerAndReturnCopiesIt)
{
    const auto pane = makePane();
    QStringList receipts;
    QObject::connect(pane.get(), &PanelSearchPane::calculatorAnswerCopied, pane.get(),
        [&](const QString& text) { receipts.append(PanelSearchPane::calculatorReceipt(text)); });
    pane->enterSearchMode({});
    type(pane->searchField(), "6*7");
    ASSERT_TRUE(pane->calculatorRow()->isShowingResult());
    EXPECT_EQ(pane->calculatorRow()->valueText(), "42");
    EXPECT_TRUE(pane->calculatorRow()->expressionText().endsWith(" ="));
    EXPECT_EQ(pane->calculatorRow()->hintText(), QString::fromUtf8("↵ Copy"));
    EXPECT_EQ(pane->calculatorRow()->height(), PanelCalculatorRow::shownHeight);

    press(pane->searchField(), Qt::Key_Return);
    EXPECT_EQ(copied, QStringList({ "42" }));
    EXPECT_EQ(QApplication::clipboard()->text(), "42");
    EXPECT_EQ(receipts, QStringList({ QString::fromUtf8("Copied 42 — press Ctrl+V to paste") }));
    // The value is kept in the state after copying, for a calculation that continues from it;
    // resetForShow() clears it again.
    EXPECT_EQ(state.committedCalculatorValue, 42.0);
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(PanelSearchPaneTest, AfterMovingTheSelectionReturnRunsTheRowInsteadOfCopying)
{
    const auto pane = makePane();
    pane->enterSearchMode(QStringLiteral("do"));
    // Compares just the first two rows, so further matches below them would not matter.
    ASSERT_EQ(rowTitles(*pane).mid(0, 2), QStringList({ "Docs", "Downloads" }));
    // The selection starts on row 0, so a single Down puts it on row 1, Downloads, and that is the
    // row Return has to run.
    press(pane->searchField(), Qt::Key_Down);
    EXPECT_EQ(pane->resultsTable()->currentIndex().row(), 1);
    press(pane->searchField(), Qt::Key_Return);
    EXPECT_EQ(runs, QStringList({ "Downloads" }));
    EXPECT_TRUE(copied.isEmpty());
}

TEST_F(PanelSearchPaneTest, DigitsRunRowsUnlessTheyContinueTheQuery)
{
    const auto pane = makePane();
    pane->enterSearchMode(QStringLiteral("do"));
    // Digits count rows from 1, so "2" means index 1, Downloads. The digit is used up by the run,
    // and the field must still read "do".
    press(pane->searchField(), Qt::Key_2, "2");
    EXPECT_EQ(runs, QStringList({ "Downloads" }));
    EXPECT_EQ(pane->searchField()->text(), "do");

    // Typed into a calculation.
    pane->enterSearchMode(QStringLiteral("12+"));
    // After "12+" a digit belongs to the expression, so the same kind of key press is now typed
    // instead of running the third row.
    press(pane->searchField(), Qt::Key_3, "3");
    EXPECT_EQ(pane->searchField()->text(), "12+3");

    // A row number beyond the list runs nothing and types nothing.
    runs.clear();
    pane->enterSearchMode(QStringLiteral("docs"));
    press(pane->searchField(), Qt::Key_9, "9");
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(pane->searchField()->text(), "docs");
}

// Return on an empty list has to give feedback in the status line instead of doing nothing.
TEST_F(PanelSearchPaneTest, ReturnWithNothingToRunSaysSo)
{
    const auto pane = makePane();
    pane->enterSearchMode(QStringLiteral("zzzz"));
    press(pane->searchField(), Qt::Key_Return);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(status, "No action selected.");
}

TEST_F(PanelSearchPaneTest, RowsShowNumbersThenDirectKeys)
{
    QList<ActionBinding> many;
    // Ten rows with the same direct key are one more than the digits 1 to 9 can number. Rows 0 to
    // 8 show their number and hide the direct key; row 9 has no digit left and shows K, in upper
    // case.
    for (int i = 0; i < 10; ++i)
        many.append(binding(ActionBindingKind::url, QStringLiteral("Site %1").arg(i),
            QStringLiteral("https://example.org/%1").arg(i), "k"));
    state.updateBindings(many);
    const auto pane = makePane();
    pane->enterSearchMode(QStringLiteral("site"));
    const PanelResultListModel* model = pane->resultsModel();
    EXPECT_EQ(model->index(0, 0).data(PanelResultListModel::keyCapTextRole).toString(), "1");
    EXPECT_EQ(model->index(8, 0).data(PanelResultListModel::keyCapTextRole).toString(), "9");
    EXPECT_EQ(model->index(9, 0).data(PanelResultListModel::keyCapTextRole).toString(), "K");
}

// The name 音乐 is read "yin yue", so typing "yy" has to match its initials. The second application
// is there to test the ranking, not just the match.
TEST_F(PanelSearchPaneTest, ChineseApplicationIsFoundByItsPinyinInitials)
{
    writeFile(home.filePath("applications/yinyue.desktop"),
        QString::fromUtf8(
            "[Desktop Entry]\nType=Application\nName=音乐\nExec=true\nIcon=no-such-icon-anywhere\n")
            .toUtf8());
    // Sorted before it and holding "yy" inside its pinyin, but no better hit.
    writeFile(home.filePath("applications/tidy-yoyo.desktop"),
        "[Desktop Entry]\nType=Application\nName=Tidy Yoyo\nExec=true\n");
    const auto pane = makePane(scanOfTemporaryFolder());
    pane->enterSearchMode({});
    type(pane->searchField(), "yy");
    EXPECT_TRUE(rowTitles(*pane).isEmpty()); // the scan has not run yet

    // The scan finishing while the user types adds the applications without retyping.
    bool built = false;
    QObject::connect(&pane->appIndexLoader(), &AppIndexLoader::indexChanged, [&] { built = true; });
    // The signal is connected before the build starts, so a quick finish cannot be missed. The
    // build reports back through the event loop, which is why the test has to process events
    // before reading the rows.
    ASSERT_TRUE(pane->buildAppIndexIfNeeded());
    ASSERT_TRUE(processEventsUntil([&] { return built; }));
    const QStringList titles = rowTitles(*pane);
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.front(), QString::fromUtf8("音乐"));

    // Its .desktop file names an icon no theme has: the bundled application symbol stands in.
    const ActionBinding* first = pane->resultsModel()->bindingAt(0);
    ASSERT_NE(first, nullptr);
    const QIcon icon = ActionIcon::image(*first);
    // Two separate checks: the icon comes from the bundle, and it can in fact be drawn at the
    // row's size.
    EXPECT_TRUE(ActionIcon::isBundled(icon));
    EXPECT_FALSE(icon.pixmap(20, 20).isNull());
}

TEST_F(PanelSearchPaneTest, RunningAnApplicationPutsItFirstAmongRecentLaunches)
{
    // The file itself is not written: recording a launch needs just the binding and its path.
    const QString desktopFile = home.filePath("applications/editor.desktop");
    const auto pane = makePane();
    pane->recordRecentAppLaunchIfNeeded(binding(ActionBindingKind::app, "Editor", desktopFile));
    pane->recordRecentAppLaunchIfNeeded(binding(ActionBindingKind::folder, "Downloads", "~/Downloads"));
    // Two runs were reported but one entry is kept, since a folder is not an application launch.
    ASSERT_EQ(pane->recentAppLaunches().entries().size(), 1);
    EXPECT_TRUE(preferences.contains(RecentAppLaunches::preferenceKey));

    pane->enterSearchMode({});
    // With an empty query the recent application is listed ahead of the fixture's own bindings.
    // Its row id is built from the prefix and the path of the .desktop file.
    EXPECT_EQ(rowTitles(*pane).front(), "Editor");
    EXPECT_EQ(pane->resultsModel()->index(0, 0).data(PanelResultListModel::bindingIDRole).toString(),
        "recent-app:" + desktopFile);

    // A new pane over the same preferences starts with the same list.
    const auto again = makePane();
    EXPECT_EQ(again->recentAppLaunches(), pane->recentAppLaunches());
}

TEST(ActionIcons, ThemeIconsAndBundledFallbacks)
{
    // Symbols the theme cannot have come from the bundle, and every bundled drawing loads.
    for (const char* symbol : { "cup.and.saucer", "circle", "square", "rectangle.ratio.16.to.9" }) {
        const QIcon icon = ActionIcon::symbol(QString::fromLatin1(symbol));
        EXPECT_TRUE(ActionIcon::isBundled(icon)) << symbol;
        EXPECT_FALSE(icon.pixmap(22, 22).isNull()) << symbol;
    }
    // An unknown symbol name still yields something to draw, so a row is not left with an empty
    // icon.
    EXPECT_FALSE(ActionIcon::symbol(QStringLiteral("no.such.symbol")).pixmap(22, 22).isNull());

    // An icon given as an absolute image path is used as it is.
    QTemporaryDir folder;
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(Qt::red);
    const QString png = folder.filePath("tool.png");
    ASSERT_TRUE(square.save(png));
    writeFile(folder.filePath("tool.desktop"),
        "[Desktop Entry]\nType=Application\nName=Tool\nExec=true\nIcon=" + png.toUtf8() + "\n");
    const QIcon own = ActionIcon::applicationIcon(folder.filePath("tool.desktop"));
    EXPECT_FALSE(ActionIcon::isBundled(own));
    EXPECT_EQ(own.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

    // A missing .desktop file still gets an image.
    EXPECT_FALSE(ActionIcon::applicationIcon(folder.filePath("gone.desktop")).pixmap(20, 20).isNull());

    // An application has no badge colour, as its icon brings its own colours, whereas a folder
    // gets a fixed blue.
    EXPECT_FALSE(
        ActionIcon::badgeColor(binding(ActionBindingKind::app, "Tool", folder.filePath("tool.desktop"))));
    EXPECT_EQ(ActionIcon::badgeColor(binding(ActionBindingKind::folder, "Home", "~")), QColor(10, 132, 255));
}

// The panel is always dark, whatever the desktop's palette.
QPalette darkPanelPalette()
{
    QPalette dark;
    // The scroll bar test computes its expected thumb colour from this value and WindowText. Both
    // are greys with equal channels, so comparing red alone is enough there.
    dark.setColor(QPalette::Window, QColor(31, 31, 31));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Base, QColor(24, 24, 24));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::PlaceholderText, QColor(235, 235, 235, 110));
    dark.setColor(QPalette::Highlight, QColor(133, 130, 232));
    return dark;
}

TEST_F(PanelSearchPaneTest, BothLanguagesFitAndAreRenderedForReview)
{
    // A mix of binding kinds, with and without direct keys, and one title long enough to press
    // against the row's width.
    state.updateBindings({ binding(ActionBindingKind::url, "Docs", "https://example.org/docs", "d"),
        binding(ActionBindingKind::builtInAction, "Calendar", "openCalendar"),
        binding(ActionBindingKind::builtInAction, "Calculator", "openCalculator", "c"),
        binding(ActionBindingKind::shellScript,
            "Back up the photo library to the external disk every evening", "/tmp/backup.sh"),
        binding(ActionBindingKind::appGroup, "Morning", QStringLiteral("[\"https:\\/\\/example.org\"]")) });
    for (const ResolvedAppLanguage language :
        { ResolvedAppLanguage::english, ResolvedAppLanguage::simplifiedChinese }) {
        L10n::setCurrent(language);
        QWidget panel;
        panel.setPalette(darkPanelPalette());
        panel.setAutoFillBackground(true);
        panel.resize(720, 420);
        // Declared after its parent, so it is destroyed first and has left the panel's children by
        // the time the panel goes. No preference store is passed.
        PanelSearchPane pane(
            state, [] { return InstalledAppList(); }, AppIndexLoader::Stamp(), nullptr, &panel);
        // Without this the answer row would fade in and the screenshot could catch it half
        // transparent.
        pane.setReduceMotion(true);
        pane.refreshLocalizedTexts();
        pane.setGeometry(24, 30, 672, 370);
        panel.show();
        QApplication::processEvents();
        const QString suffix = language == ResolvedAppLanguage::english ? "en" : "zh";

        pane.enterSearchMode({});
        QLineEdit* field = pane.searchField();
        // Takes 40 pixels off the field's width. The placeholder has to fit in the rest in both
        // languages, otherwise it would be cut off.
        const int placeholderRoom = field->width() - 2 * 4 - 32; // frame and search icon
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->placeholderText()), placeholderRoom)
            << suffix.toStdString();
        QApplication::processEvents();
        // The table starts 16 pixels below the field, which also shows that the collapsed
        // calculator row adds no height while the query is empty.
        EXPECT_EQ(pane.resultsTable()->y(), field->height() + 10 + 6) << suffix.toStdString();
        panel.grab().save(screenshotPath("panel-search-" + suffix));

        pane.enterSearchMode(QStringLiteral("12*(3+4)"));
        QApplication::processEvents();
        ASSERT_TRUE(pane.calculatorRow()->isShowingResult());
        const PanelCalculatorRow* row = pane.calculatorRow();
        // Once 50 pixels are taken off, the row must hold the hint and leave at least 100 more. A
        // hint 60 pixels wide, for example, needs a row of at least 210.
        EXPECT_GE(row->width() - 28 - 22, row->fontMetrics().horizontalAdvance(row->hintText()) + 100);
        panel.grab().save(screenshotPath("panel-search-calculator-" + suffix));
    }
    L10n::setCurrent(ResolvedAppLanguage::english);
}

TEST_F(PanelSearchPaneTest, ClickingARowCountsAsNavigationAndDoubleClickRunsIt)
{
    // Both titles contain "2+2", so a single query yields an answer and matching rows at the same
    // time. Only then does Return have to choose between copying and running.
    state.updateBindings({ binding(ActionBindingKind::url, "Sheet 2+2", "https://example.org/sheet"),
        binding(ActionBindingKind::url, "Notes 2+2", "https://example.org/notes") });
    const auto pane = makePane();
    pane->enterSearchMode(QStringLiteral("2+2"));
    ASSERT_TRUE(state.calculatorResult.has_value());
    ASSERT_EQ(rowTitles(*pane), QStringList({ "Sheet 2+2", "Notes 2+2" }));

    // A click is navigation: Return then runs the row instead of copying the answer.
    pane->resultsTable()->selectRow(1);
    EXPECT_TRUE(state.userDidNavigate);
    EXPECT_EQ(state.selectedIndex, 1);
    press(pane->searchField(), Qt::Key_Return);
    EXPECT_EQ(runs, QStringList({ "Notes 2+2" }));
    EXPECT_TRUE(copied.isEmpty());

    // Emitted by hand with row 0 while row 1 is still selected, so the row that runs must come
    // from the index in the signal, not from the selection.
    emit pane->resultsTable()->doubleClicked(pane->resultsModel()->index(0, 0));
    EXPECT_EQ(runs, QStringList({ "Notes 2+2", "Sheet 2+2" }));
}

TEST_F(PanelSearchPaneTest, ShowingAgainForgetsTheQueryAndTheContinuedCalculation)
{
    const auto pane = makePane();
    pane->enterSearchMode(QStringLiteral("6*7"));
    // Return commits the answer, which gives the reset below something to clear.
    press(pane->searchField(), Qt::Key_Return);
    ASSERT_EQ(state.committedCalculatorValue, 42.0);

    pane->resetForShow();
    EXPECT_FALSE(pane->isEditing());
    EXPECT_TRUE(pane->searchField()->text().isEmpty());
    EXPECT_FALSE(state.committedCalculatorValue.has_value());
    EXPECT_FALSE(pane->calculatorRow()->isShowingResult());
    // With the query gone the list is back to both bindings in their original order.
    EXPECT_EQ(rowTitles(*pane), QStringList({ "Docs", "Downloads" }));
}

TEST_F(PanelSearchPaneTest, LanguageChangeRetitlesTheChrome)
{
    const auto pane = makePane();
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    // Setting the language alone does not change the existing pane; its fixed texts are read again
    // here. The placeholder is compared with the translation table, the hint with its literal
    // Chinese text.
    pane->refreshLocalizedTexts();
    EXPECT_EQ(pane->searchField()->placeholderText(), L10n::tr(L10nKey::panelSearchPlaceholder));
    EXPECT_EQ(pane->calculatorRow()->hintText(), QString::fromUtf8("↵ 复制"));
    L10n::setCurrent(ResolvedAppLanguage::english);
}

TEST_F(PanelSearchPaneTest, TheAnswerFadesInUnlessTheDesktopAsksForLessMotion)
{
    for (const bool reduce : { false, true }) {
        // The state belongs to the fixture and survives the first round. Clearing its query and
        // answer lets the second pane start without "1+2" already in place.
        state.updateQuery({}, {}, {}, std::nullopt);
        const auto pane = makePane();
        pane->setReduceMotion(reduce);
        pane->enterSearchMode(QStringLiteral("1+2"));
        ASSERT_TRUE(pane->calculatorRow()->isShowingResult());
        const QGraphicsEffect* fade = pane->calculatorRow()->graphicsEffect();
        ASSERT_NE(fade, nullptr);
        // The effect exists in both cases and is enabled just while the fade runs, so with reduced
        // motion it has to be off from the start.
        EXPECT_EQ(fade->isEnabled(), !reduce) << reduce;
        if (!reduce) {
            // Once the answer is fully shown the effect must switch itself off; the wait is
            // limited so that a stuck fade fails the test instead of hanging it.
            EXPECT_TRUE(processEventsUntil([&] { return !fade->isEnabled(); }, 2000));
        }
    }
}

TEST_F(PanelSearchPaneTest, IconlessApplicationsAndTheScrollBarReadOnTheDarkPanel)
{
    // Applications whose icons no theme has, enough of them to scroll, and one with its own icon.
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(Qt::red);
    const QString png = home.filePath("own.png");
    ASSERT_TRUE(square.save(png));
    const QString own = home.filePath("own.desktop");
    writeFile(own, "[Desktop Entry]\nType=Application\nName=Own\nExec=true\nIcon=" + png.toUtf8() + "\n");
    QList<ActionBinding> apps { binding(ActionBindingKind::app, "App with its own icon", own) };
    // Fourteen bare applications and the one above make 15 rows. At 40 pixels each they need 600,
    // more than the pane's 370, so the scroll bar has to appear.
    for (int i = 1; i <= 14; ++i) {
        const QString path = home.filePath(QStringLiteral("bare-%1.desktop").arg(i));
        writeFile(
            path, "[Desktop Entry]\nType=Application\nName=Bare\nExec=true\nIcon=no-such-icon-anywhere\n");
        apps.append(binding(ActionBindingKind::app, QStringLiteral("App %1").arg(i), path));
    }
    state.updateBindings(apps);

    for (const ResolvedAppLanguage language :
        { ResolvedAppLanguage::english, ResolvedAppLanguage::simplifiedChinese }) {
        L10n::setCurrent(language);
        const QString suffix = language == ResolvedAppLanguage::english ? "en" : "zh";
        QWidget panel;
        const QPalette dark = darkPanelPalette();
        panel.setPalette(dark);
        panel.setAutoFillBackground(true);
        panel.resize(720, 420);
        PanelSearchPane pane(
            state, [] { return InstalledAppList(); }, AppIndexLoader::Stamp(), nullptr, &panel);
        pane.refreshLocalizedTexts();
        pane.setGeometry(24, 30, 672, 370);
        panel.show();
        pane.enterSearchMode({});
        QApplication::processEvents();
        const QTableView* table = pane.resultsTable();
        const PanelResultListModel* model = pane.resultsModel();
        ASSERT_GT(model->rowCount(), 8);
        const QStringList titles = rowTitles(pane);
        const QModelIndex ownRow = model->index(int(titles.indexOf("App with its own icon")), 0);
        const QModelIndex bareRow = model->index(int(titles.indexOf("App 1")), 0);
        // A title that is not found gives position -1 and therefore an invalid index, which stops
        // the test here before any role or rectangle is read.
        ASSERT_TRUE(ownRow.isValid() && bareRow.isValid());
        EXPECT_FALSE(ownRow.data(PanelResultListModel::symbolIconRole).toBool());
        EXPECT_TRUE(bareRow.data(PanelResultListModel::symbolIconRole).toBool());

        // The stand-in drawing is painted light on the dark row, not in its own black.
        const QImage shot = panel.grab().toImage();
        // visualRect is in viewport coordinates, while the screenshot is of the whole panel, so
        // the icon's rectangle is moved by the viewport's position within the panel.
        const QRect icon = PanelResultRowView::layout(table->visualRect(bareRow))
                               .icon.translated(table->viewport()->mapTo(&panel, QPoint()));
        int lightest = 0;
        for (int y = icon.top(); y <= icon.bottom(); ++y)
            for (int x = icon.left(); x <= icon.right(); ++x)
                lightest = qMax(lightest, shot.pixelColor(x, y).lightness());
        // Lightness runs from 0 to 255. The palette's window and base colours are at 31 and 24, so
        // a black drawing on them would stay far below 150.
        EXPECT_GT(lightest, 150) << suffix.toStdString();

        // A thin bar without arrow buttons: the thumb reaches both ends, in the panel's text
        // colour laid faintly over the panel.
        auto* bar = qobject_cast<PanelScrollBar*>(table->verticalScrollBar());
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->width(), PanelScrollBar::thickness);
        const QColor text = dark.color(QPalette::WindowText);
        const QColor window = dark.color(QPalette::Window);
        // Samples the middle of the bar at height y and grabs the panel anew each time, so a call
        // after scrolling sees the new position. The expected red is the text colour blended over
        // the window: with an alpha of 0.25 it would be 31 + 204 * 0.25 = 82, and 74 to 90 would
        // pass. The tolerance of 8 allows for rounding and smoothing.
        const auto thumbAt = [&](int y) {
            const QColor shown
                = panel.grab().toImage().pixelColor(bar->mapTo(&panel, QPoint(bar->width() / 2, y)));
            const int expected
                = qRound(window.red() + (text.red() - window.red()) * PanelScrollBar::restingAlpha);
            return qAbs(shown.red() - expected) <= 8;
        };
        // Before any scrolling the thumb must already cover the third pixel below the top edge,
        // which arrow buttons would occupy.
        EXPECT_TRUE(thumbAt(3)) << suffix.toStdString();
        panel.grab().save(screenshotPath("panel-app-rows-" + suffix));
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        // The bar's last pixel is at height - 1, so this point lies three pixels above it,
        // mirroring the check at the top.
        EXPECT_TRUE(thumbAt(bar->height() - 4)) << suffix.toStdString();
        panel.grab().save(screenshotPath("panel-app-rows-scrolled-" + suffix));
    }
    L10n::setCurrent(ResolvedAppLanguage::english);
}

} // namespace
