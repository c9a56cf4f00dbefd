/*
 * Drives the panel's window controller, largely through key events sent to its window, and reads
 * back its status text, visibility, signals and the fakes it runs on. The fixture's make() builds
 * a registry, an executor and a controller around what a test has set beforehand, and type() feeds
 * the keys. Tests of live statistics, module switches and pushed quotas use a whole application
 * environment instead, so that the wiring between its parts is covered too. The panel has to be
 * shown before its keys do anything, and results that come later are waited for by running events.
 */
#include "app/panel/PanelWindowController.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/PlatformServices.h"
#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/panel/NetworkWaveformView.h"
#include "app/panel/PanelCalculatorRow.h"
#include "app/panel/PanelDataFooterView.h"
#include "app/panel/PanelWindowView.h"
#include "app/panel/PanelWiring.h"
#include "app/status/MemoryManagementWindowController.h"
#include "app/status/StatusWiring.h"
#include "core/actions/FeatureModuleID.h"
#include "core/execution/ActionExecutor.h"
#include "core/execution/FakeServices.h"
#include "core/l10n/DataFileTranslation.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"
#include "core/shell/EventLog.h"
#include "platform/clipboard/DesktopClipboard.h"
#include "support/ComposedApplication.h"
#include "support/EventWait.h"
#include "support/RefusedClipboardClaim.h"
#include "support/RenderLanguages.h"
#include "support/SettableReducedMotion.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsEffect>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cerrno>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// The id doubles as the title, which a success message ends with. An empty key gives a binding
// with no direct key, not one bound to an empty string.
ActionBinding binding(const QString& id, const QString& key, ActionBindingKind kind, const QString& target)
{
    ActionBinding made;
    made.id = id;
    made.title = id;
    made.directKey = key.isEmpty() ? std::nullopt : std::optional<QString>(key);
    made.kind = kind;
    made.target = target;
    return made;
}

// The window system's answer to whether the panel still has the keyboard focus.
class FocusReportingActivation final : public PanelActivation {
public:
    explicit FocusReportingActivation(bool focused)
        : m_focused(focused)
    {
    }
    // The steps that would ask for the focus do nothing. The answer fixed at construction, given
    // for whichever window is asked about, is the whole effect of this class.
    void prepare(quint64) override { }
    void activate(quint64) override { }
    void finish() override { }
    bool holdsFocus(quint64) const override { return m_focused; }

private:
    bool m_focused;
};

// Nothing of the rest of the application: toggles off, every global key held, no copied number.
class NeutralStates final : public PanelStateProviders {
public:
    bool keepAwakeIsActive() const override { return false; }
    bool desktopIconsAreHidden() const override { return false; }
    QSet<QString> unavailableGlobalTriggerKeys() const override { return {}; }
    std::optional<double> calculatorClipboardNumber() const override { return std::nullopt; }
};

// A test sets clipboard, recognizer or reducedMotion first and then calls make(), which hands them
// on. The controller's signals are gathered in visibility and appWindowActions, which keep growing
// when make() is called again, whereas the opener is new each time.
class PanelWindowControllerTest : public ::testing::Test {
protected:
    void SetUp() override { L10n::setCurrent(ResolvedAppLanguage::english); }

    PanelWindowController& make(
        const QList<ActionBinding>& bindings, std::shared_ptr<PanelActivation> activation = {})
    {
        opener = std::make_shared<fakes::FakeOpener>();
        ActionRegistry registry(opener, clipboard);
        // Left unset, the registry keeps the recognizer it was built with. This has to come before
        // the registry is moved into the executor.
        if (recognizer)
            registry.recognizer = recognizer;
        executor = std::make_unique<ActionExecutor>(std::move(registry));
        PanelWindowController::Services services;
        services.executor = executor.get();
        services.eventLog = &eventLog;
        services.settings = &settings;
        services.activation = std::move(activation);
        services.reducedMotion = reducedMotion;
        // Replaces the controller of an earlier make(), so a reference returned by that call ends
        // here.
        panel = std::make_unique<PanelWindowController>(bindings, services, states);
        QObject::connect(panel.get(), &PanelWindowController::visibilityChanged,
            [this](bool visible) { visibility.append(visible); });
        QObject::connect(panel.get(), &PanelWindowController::appWindowActionRequested,
            [this](const QString& id, std::optional<FocusReturnTarget>, QWidget*) {
                appWindowActions.append(id);
            });
        return *panel;
    }

    // A key typed into the panel's window, as the window system delivers it.
    void type(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the window and not to a widget, so Qt picks the receiver by focus, as for a real
        // key. Delivery is synchronous, and callers can check the outcome on the next line.
        QWindow* window = panel->view().windowHandle();
        // The event does not derive its text from the key code, so a key that should type
        // something needs the text passed too: Key_7 comes with “7”.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(window, &press);
        // Goes to the same window even when the press has hidden the panel.
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(window, &release);
    }

    // The empty environment keeps the variables of the machine running the tests out of the
    // settings.
    SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
    EventLog eventLog { std::nullopt };
    NeutralStates states;
    std::shared_ptr<fakes::FakeOpener> opener;
    // What make() runs on; set before it.
    std::shared_ptr<ClipboardAccessing> clipboard = std::make_shared<fakes::FakeClipboard>();
    std::shared_ptr<TextRecognizing> recognizer;
    // Not owned. Null hands the controller no setting.
    quorvel::ReducedMotionSetting* reducedMotion = nullptr;
    std::unique_ptr<ActionExecutor> executor;
    // Declared after the executor, settings and event log, to which it was given plain pointers,
    // so it is destroyed before them.
    std::unique_ptr<PanelWindowController> panel;
    QList<bool> visibility;
    QStringList appWindowActions;
};

// Bound to u alone, which leaves digits, Space, Return and Escape to the panel's own handling.
const ActionBinding site = binding(QStringLiteral("Site"), QStringLiteral("u"), ActionBindingKind::url,
    QStringLiteral("https://example.org/"));

TEST_F(PanelWindowControllerTest, IsCreatedHiddenAndShowsTheGridWithItsHint)
{
    PanelWindowController& controller = make({ site });
    EXPECT_FALSE(controller.isVisible());
    controller.showPanel();
    EXPECT_TRUE(controller.isVisible());
    EXPECT_FALSE(controller.isSearchMode());
    EXPECT_EQ(controller.statusMessage(), L10n::tr(L10nKey::panelHint));
    EXPECT_EQ(controller.view().size(), QSize(720, 488));
    controller.dismissPanel();
    EXPECT_FALSE(controller.isVisible());
    // Creation itself signals nothing, and each change is signalled once.
    EXPECT_EQ(visibility, (QList<bool> { true, false }));
}

TEST_F(PanelWindowControllerTest, ForcedSearchOpensSearchOnceWithAnEmptyStatus)
{
    PanelWindowController& controller = make({ site });
    // The request is used up by the show that follows it, so the second show is back at the grid.
    controller.setForceSearchOnNextShow(true);
    controller.showPanel();
    EXPECT_TRUE(controller.isSearchMode());
    EXPECT_TRUE(controller.isSearchFieldEditing());
    EXPECT_EQ(controller.statusMessage(), QString());
    controller.dismissPanel();
    controller.showPanel();
    EXPECT_FALSE(controller.isSearchMode());
}

TEST_F(PanelWindowControllerTest, ABoundKeyRunsItsBindingAndTheSuccessHidesThePanel)
{
    PanelWindowController& controller = make({ site });
    controller.showPanel();
    type(Qt::Key_U, QStringLiteral("u"));
    // An ASSERT, because constFirst() must not be called on an empty list.
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened.constFirst(), QUrl(QStringLiteral("https://example.org/")));
    EXPECT_FALSE(controller.isVisible());
    // Hiding leaves the message in place. The check takes its end alone, a colon and the binding's
    // title.
    EXPECT_EQ(controller.statusMessage().endsWith(QStringLiteral(": Site")), true)
        << controller.statusMessage().toStdString();
}

TEST_F(PanelWindowControllerTest, AResultTheClipboardRefusedIsAFailureTheUserSees)
{
    // Set before make(), which hands it to the registry. The test itself fills the clipboard
    // through QClipboard directly, so its own input does not pass through the refusing claim.
    clipboard = std::make_shared<DesktopClipboard>(
        QApplication::clipboard(), std::make_unique<RefusedClipboardClaim>());
    auto recognizing = std::make_shared<fakes::FakeRecognizer>();
    // Recognition has a text to return, so what remains to fail is putting it on the clipboard.
    recognizing->text = QStringLiteral("recognized");
    recognizer = recognizing;
    const ActionBinding clean = binding(QStringLiteral("Clean"), QStringLiteral("c"),
        ActionBindingKind::builtInAction, QStringLiteral("cleanClipboardText"));
    const ActionBinding recognize = binding(QStringLiteral("OCR"), QStringLiteral("o"),
        ActionBindingKind::builtInAction, QStringLiteral("ocrClipboardImage"));
    FloatingBadgeWindow& receipt = FloatingFeedbackPresenter::shared().receiptWindow();
    // A marker first, so that the receipt looked for is known to be a new one.
    const auto receiptShows = [&](const QString& message) {
        return processEventsUntil([&] { return receipt.isVisible() && receipt.message() == message; });
    };
    // Both failures show the same words in one shared window. Without the marker, the receipt of
    // the transform could still satisfy the check made after the recognition.
    const auto markReceipt = [&] {
        FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt { QStringLiteral("-") }, 1);
        ASSERT_TRUE(receiptShows(QStringLiteral("-")));
    };
    for (const auto& [language, name] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        const QString said = L10n::tr(L10nKey::actionErrorClipboardNotUpdated);
        PanelWindowController& controller = make({ clean, recognize });
        controller.showPanel();

        // A transform: the panel stays open on the failure, as after any other.
        QApplication::clipboard()->setText(QStringLiteral("  a  b "));
        markReceipt();
        type(Qt::Key_C, QStringLiteral("c"));
        // A successful action may hide the panel, as opening a link does; this failure leaves it
        // open so that the message can be read.
        EXPECT_TRUE(controller.isVisible()) << name;
        EXPECT_EQ(controller.statusMessage(), said) << name;
        EXPECT_TRUE(receiptShows(QStringLiteral("⚠ ") + said)) << receipt.message().toStdString();

        // Recognition: its working badge ends on the failure.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        QApplication::clipboard()->setImage(image);
        markReceipt();
        type(Qt::Key_O, QStringLiteral("o"));
        // Recognition can run on after the key event returns, so the status is read once the
        // executor has no long action left.
        ASSERT_TRUE(processEventsUntil([&] { return !executor->isRunningLongAction(); })) << name;
        EXPECT_EQ(controller.statusMessage(), said) << name;
        EXPECT_TRUE(receiptShows(QStringLiteral("⚠ ") + said)) << receipt.message().toStdString();
        controller.dismissPanel();
    }
}

TEST_F(PanelWindowControllerTest, ReturnRunsTheSelectedRowAndSearchFindsIt)
{
    const ActionBinding other = binding(QStringLiteral("Mail"), QStringLiteral("m"), ActionBindingKind::url,
        QStringLiteral("https://mail.example/"));
    PanelWindowController& controller = make({ site, other });
    controller.showPanel();
    type(Qt::Key_Space, QStringLiteral(" "));
    ASSERT_TRUE(controller.isSearchFieldEditing());
    controller.view().searchPane()->searchField()->setText(QStringLiteral("mail"));
    // The filter leaves one of the two bindings, and that row is what Return runs. The host
    // checked below tells it from the other link.
    ASSERT_EQ(controller.state().filteredBindings.size(), 1);
    type(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened.constFirst().host(), QStringLiteral("mail.example"));
    // Running from search goes back to the grid.
    EXPECT_FALSE(controller.isSearchMode());
}

TEST_F(PanelWindowControllerTest, ReturnWithNothingToRunSaysSo)
{
    // With no bindings there is no row to select, so Return reports that instead of running
    // something, and the panel stays open.
    PanelWindowController& controller = make({});
    controller.showPanel();
    type(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(controller.statusMessage(), QStringLiteral("No action selected."));
    EXPECT_TRUE(controller.isVisible());
}

TEST_F(PanelWindowControllerTest, AnUnboundDigitStartsACalculationThatReturnCopies)
{
    PanelWindowController& controller = make({ site });
    controller.showPanel();
    // 7 is no binding's key, so it opens the search and becomes the first character there.
    type(Qt::Key_7, QStringLiteral("7"));
    ASSERT_TRUE(controller.isSearchFieldEditing());
    QLineEdit* field = controller.view().searchPane()->searchField();
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    field->setText(QStringLiteral("7*6"));
    // Checked first, because without a result Return would have no calculation to copy.
    ASSERT_TRUE(controller.state().calculatorResult);
    type(Qt::Key_Return, QStringLiteral("\r"));
    // The 42 lands on the application's clipboard, not on the fake one that make() hands to the
    // registry.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("42"));
    EXPECT_FALSE(controller.isVisible());
    EXPECT_TRUE(opener->opened.isEmpty());
}

TEST_F(PanelWindowControllerTest, WhileTheDesktopReducesMotionTheCalculatorRowAppearsAtOnce)
{
    for (const auto& [language, code] : rendertest::languages) {
        const rendertest::LanguageScope scope(language);
        // Read at each show: the second show finds it changed without a word, as Plasma's is.
        SettableReducedMotion motion(false);
        reducedMotion = &motion;
        PanelWindowController& controller = make({ site });
        controller.showPanel();
        controller.dismissPanel();
        // Changes the value without announcing it, so the next show has to read it again. A value
        // kept from the first show would bring the fade back.
        motion.setSilently(true);
        controller.showPanel();
        type(Qt::Key_7, QStringLiteral("7"));
        controller.view().searchPane()->searchField()->setText(QStringLiteral("7*6"));
        const PanelCalculatorRow& row = *controller.view().searchPane()->calculatorRow();
        ASSERT_TRUE(row.isShowingResult());
        EXPECT_TRUE(row.isVisible());
        EXPECT_FALSE(row.graphicsEffect()->isEnabled()); // drawn at full opacity, not through a fade
        // The fade is not merely finished early: the row has no animation object at all.
        EXPECT_TRUE(row.findChildren<QPropertyAnimation*>().isEmpty());
        QCoreApplication::processEvents(); // the row's layout, as the user sees it
        // The picture is for people to look at; nothing here compares it.
        controller.view().grab().save(
            screenshotPath(QStringLiteral("panel-calculator-reduced-motion-") + QLatin1String(code)));
        // The controller was given a plain pointer to motion, which dies at the end of this pass,
        // so the controller goes first. Clearing the fixture's pointer then keeps the old address
        // from being handed on.
        panel.reset();
        reducedMotion = nullptr;
    }
}

TEST_F(PanelWindowControllerTest, TheNetworkGraphStandsStillWhileTheDesktopReducesMotionAndFollowsItsChanges)
{
    SettableReducedMotion motion(true);
    reducedMotion = &motion;
    PanelWindowController& controller = make({ site });
    controller.showPanel();
    // The graph is judged in a window that is really on screen, so the test first waits for it to
    // be exposed.
    ASSERT_TRUE(processEventsUntil([&] { return controller.view().windowHandle()->isExposed(); }));
    const NetworkWaveformView& graph = *controller.view().dataFooter()->waveform();
    SystemStatsSnapshot sample;
    sample.downBytesPerSecond = 2.5 * 1048576;
    sample.upBytesPerSecond = 48 * 1024;

    controller.updateStatsSnapshot(sample);
    EXPECT_EQ(graph.history().downHistory().size(), 1); // committed at once
    EXPECT_TRUE(graph.history().pendingDownFractions().isEmpty());
    // With motion reduced there is no glide to wait for, so the sample has gone straight into the
    // history, nothing is pending and no timer runs.
    EXPECT_FALSE(graph.hasScrollTimer());

    // Turned off while the panel shows: the glide starts, and the next sample waits for it.
    motion.announce(false);
    EXPECT_TRUE(graph.hasScrollTimer());
    controller.updateStatsSnapshot(sample);
    EXPECT_EQ(graph.history().pendingDownFractions().size(), 1);

    motion.announce(true);
    EXPECT_FALSE(graph.hasScrollTimer());
    controller.updateStatsSnapshot(sample);
    // A further sample must not start the timer again once motion is reduced.
    EXPECT_FALSE(graph.hasScrollTimer());
}

TEST_F(PanelWindowControllerTest, EscapeHidesInBothModes)
{
    PanelWindowController& controller = make({ site });
    controller.showPanel();
    type(Qt::Key_Escape);
    EXPECT_FALSE(controller.isVisible());
    controller.setForceSearchOnNextShow(true);
    controller.showPanel();
    // From the search, too, one Escape closes the panel, without a stop at the grid.
    type(Qt::Key_Escape);
    EXPECT_FALSE(controller.isVisible());
}

TEST_F(PanelWindowControllerTest, ApplicationWindowBuiltInsGoToTheCompositionRoot)
{
    const ActionBinding calculator = binding(QStringLiteral("Calc"), QStringLiteral("c"),
        ActionBindingKind::builtInAction, QStringLiteral("openCalculator"));
    const ActionBinding pause = binding(QStringLiteral("Pause"), QStringLiteral("p"),
        ActionBindingKind::builtInAction, QStringLiteral("pauseScreenRecording"));
    PanelWindowController& controller = make({ calculator, pause });
    controller.showPanel();
    // The pause goes first, because opening the calculator hides the panel and a hidden panel
    // takes no keys.
    type(Qt::Key_P, QStringLiteral("p"));
    EXPECT_TRUE(controller.isVisible()); // pausing a recording leaves the panel open
    type(Qt::Key_C, QStringLiteral("c"));
    EXPECT_FALSE(controller.isVisible());
    // The signal carries the binding's target, not its id or title, so these are the built-in
    // names and not “Pause” and “Calc”.
    EXPECT_EQ(appWindowActions,
        (QStringList { QStringLiteral("pauseScreenRecording"), QStringLiteral("openCalculator") }));
    EXPECT_TRUE(opener->opened.isEmpty());
}

TEST_F(PanelWindowControllerTest, KeysOfAHiddenPanelAreNotHandled)
{
    make({ site });
    // The controller exists but was never shown, so the key that would open the site is dropped.
    type(Qt::Key_U, QStringLiteral("u"));
    EXPECT_TRUE(opener->opened.isEmpty());
}

TEST_F(PanelWindowControllerTest, ALanguageChangeShowsTheHintInTheNewLanguageInEitherMode)
{
    PanelWindowController& controller = make({ site });
    controller.setForceSearchOnNextShow(true);
    controller.showPanel();
    // Matches no binding, so Return leaves an English message that the refresh has to replace.
    controller.view().searchPane()->searchField()->setText(QStringLiteral("zzz"));
    type(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(controller.statusMessage(), QStringLiteral("No action selected."));
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    controller.refreshLocalizedChrome();
    // The refresh puts the hint in place of what stood there, even in search, which opens with an
    // empty status. Chinese is still current at this point, so tr() gives the wording the panel
    // should show.
    EXPECT_EQ(controller.statusMessage(), L10n::tr(L10nKey::panelHint));
    EXPECT_EQ(controller.view().statusBar()->statusText(), L10n::tr(L10nKey::panelHint));
    EXPECT_TRUE(controller.isSearchMode());
    L10n::setCurrent(ResolvedAppLanguage::english);
}

TEST_F(PanelWindowControllerTest, StartingASearchClearsAStatusThatPointedAtASetting)
{
    PanelWindowController& controller = make({ site });
    controller.showPanel();
    controller.setStatus(QStringLiteral("Grant the permission in Settings."), true);
    PanelToolbarButton* menu = controller.view().statusBar()->statusSettingsButton();
    // The calculator button serves as the neutral reference. Without this check, the equality at
    // the end would also hold if the link had never tinted the menu button.
    ASSERT_NE(menu->tint(), controller.view().statusBar()->calculatorButton()->tint());
    type(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(controller.statusMessage(), QString());
    EXPECT_EQ(menu->tint(), controller.view().statusBar()->calculatorButton()->tint());
}

// A failure in the status line is read at the panel's own width: its reason comes before the
// file's own name, and the folders the file lies in are left to the system log.
TEST_F(PanelWindowControllerTest, ASaveFailureInTheStatusLineShowsItsReasonAndTheFilesNameWhole)
{
    PanelWindowController& controller = make({ site });
    // Long enough that a message quoting the full path could push the reason out of view.
    const QString folder = QStringLiteral("/tmp/quorvel-small-disk-Xa81Qz/.local/share/Quorvel/");
    for (const auto& [language, languageName] : rendertest::languages) {
        rendertest::LanguageScope scope(language);
        const QString full = DataFileTranslation::reason(ENOSPC);
        // The first case fails on a full disk and must keep both the reason and the file's name.
        // The second fails on a refused replacement and must keep the reason. The third is the
        // notice of a file copied aside and must keep the original's name.
        const struct {
            QString text;
            QString shown; // what must be read whole
        } cases[] = {
            { L10n::tr(L10nKey::clipboardHistoryNotSavedFormat,
                  L10n::tr(L10nKey::dataFileWriteFailedFormat, folder + u"clipboard-history.json"_qs, full)),
                L10n::tr(L10nKey::dataFileReasonOfFileFormat, full, u"clipboard-history.json"_qs) },
            { L10n::tr(L10nKey::preferencesNotSavedFormat,
                  L10n::tr(L10nKey::dataFileReplaceFailedFormat, folder + u"preferences.json"_qs,
                      DataFileTranslation::reason(EACCES))),
                DataFileTranslation::reason(EACCES) },
            { L10n::tr(L10nKey::dataFileCopiedAsideNoticeFormat, folder + u"expiries.json"_qs,
                  folder + u"expiries-corrupt-1765897200.json"_qs),
                u"expiries.json"_qs },
        };
        controller.showPanel();
        int index = 0;
        for (const auto& each : cases) {
            controller.setStatus(each.text, false);
            // Lets the layout settle, since the label's width decides below what can be read.
            QApplication::processEvents();
            const QLabel* label = controller.view().statusBar()->statusLabel();
            // text() does not tell what is cut when the label is drawn, so the cut is worked out
            // here with the label's own font and width.
            const QString visible = label->fontMetrics().elidedText(
                label->text(), Qt::ElideRight, label->contentsRect().width());
            EXPECT_TRUE(visible.contains(each.shown)) << languageName << ": " << visible.toStdString();
            // Looks at the whole text, so a folder that is merely cut off at the end still fails.
            EXPECT_FALSE(label->text().contains(folder)) << label->text().toStdString();
            controller.view().grab().save(screenshotPath(QStringLiteral("panel-status-save-failure-%1-%2")
                                                             .arg(index++)
                                                             .arg(QLatin1String(languageName))));
        }
        controller.dismissPanel();
    }
}

TEST_F(PanelWindowControllerTest, AQuotaAnswerArrivingAfterThePanelClosedChangesNothing)
{
    PanelWindowController& controller = make({ site });
    PanelWindowController::QuotaCompletion pending;
    QObject::connect(&controller, &PanelWindowController::quotaRefreshRequested,
        [&pending](const QList<ActionBinding>&, const PanelWindowController::QuotaCompletion& done) {
            // Keeps the completion instead of calling it, so the test chooses when the answer
            // arrives.
            pending = done;
        });
    QuotaSignal codex;
    codex.provider = QuotaProvider::codexCLI;
    codex.weeklyUsedPercent = 37.5;

    controller.showPanel();
    controller.dismissPanel();
    // The panel is hidden by now, and the late answer must not fill the rings. The same answer is
    // given again below while the panel shows, which proves that it would have filled them.
    pending({}, std::nullopt, { codex });
    EXPECT_TRUE(controller.view().dataFooter()->rings().isEmpty());

    controller.showPanel();
    pending({}, std::nullopt, { codex });
    ASSERT_EQ(controller.view().dataFooter()->rings().size(), 1);
    // The ring shows what is left and not what is used: 100 - 37.5 = 62.5, given as 62.
    EXPECT_EQ(controller.view().dataFooter()->rings().constFirst().value, 62);
}

TEST(PanelDataFooterFeeding, WaitsForTheFirstSampleShowsItAgainWhileFreshAndClearsOnHiding)
{
    // Declared first and so removed last, after the environment that was pointed at it.
    QTemporaryDir bindingsDir;
    QProcessEnvironment variables;
    variables.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), bindingsDir.path());
    SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
    PlatformServices platform(variables);
    AppEnvironment environment(settings, variables, platform);
    PanelWindowController& panel = *environment.panel().controller();
    const PanelDataFooterView& footer = *panel.view().dataFooter();

    panel.showPanel();
    // Read before the test runs any events itself, so the first sample is still to come.
    EXPECT_EQ(footer.state(), PanelDataFooterView::State::awaiting);
    ASSERT_TRUE(processEventsUntil([&] { return footer.state() == PanelDataFooterView::State::live; }));
    panel.dismissPanel();
    EXPECT_EQ(footer.state(), PanelDataFooterView::State::empty);
    panel.showPanel();
    // Live at once, with no wait in between: the sample from the last showing is used again
    // although hiding had emptied the footer.
    EXPECT_EQ(footer.state(), PanelDataFooterView::State::live);
    panel.dismissPanel();
}

// The usable area of a screen, and the top left corner expected for the panel on it.
struct Placement {
    QRect visible;
    QPoint origin;
};

TEST(PanelPlacement, CentresHorizontallyWithTheCentreInTheUpperThird)
{
    // Half the panel's height is 244. Its centre is put at 30 % of the visible height, rounded:
    // 1052 gives 316 and 1440 gives 432. Across, the spare width is halved: (1920 - 720) / 2 =
    // 600.
    const QSize panel(720, 488);
    // The area's own corner is added to both coordinates, so the second one starts from x = 1920.
    // The top never goes above the area: a height of 800 gives 240 - 244 = -4, so 0 is used, and a
    // height of 600 starting at 24 gives 24 + 180 - 244 = -40, so 24 is used.
    for (const Placement& placement : {
             Placement { QRect(0, 28, 1920, 1052), QPoint(600, 28 + 316 - 244) },
             Placement { QRect(1920, 0, 2560, 1440), QPoint(1920 + 920, 432 - 244) },
             // Too low for the centre there: the top stays on the visible area.
             Placement { QRect(0, 0, 1280, 800), QPoint(280, 0) },
             Placement { QRect(0, 24, 1024, 600), QPoint(152, 24) },
         }) {
        EXPECT_EQ(PanelWindowController::upperThirdOrigin(placement.visible, panel), placement.origin)
            << placement.visible.width();
    }
}

TEST_F(PanelWindowControllerTest, ItHidesOnAFocusLossOnlyWhenTheWindowSystemMovedTheFocus)
{
    // The two passes differ in what holdsFocus() answers. While the window system still reports
    // the focus on the panel, the toolkit's deactivation leaves it open; otherwise the panel
    // hides.
    for (const bool stillFocused : { true, false }) {
        PanelWindowController& controller
            = make({ site }, std::make_shared<FocusReportingActivation>(stillFocused));
        controller.showPanel();
        ASSERT_TRUE(controller.isVisible());
        // Only a panel that had the focus is left when it loses it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller.view().isActiveWindow(); }));
        QApplication::setActiveWindow(nullptr);
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&controller.view(), &deactivate);
        // Runs whatever the deactivation queued, so that a delayed hide is seen too.
        QCoreApplication::processEvents();
        EXPECT_EQ(controller.isVisible(), stillFocused) << stillFocused;
    }
}

TEST_F(PanelWindowControllerTest, AFocusLossLeftOverFromTheLastShowingLeavesTheNextShowingAndItsKeys)
{
    // The window manager has not yet focused the panel shown again.
    PanelWindowController& controller = make({ site }, std::make_shared<FocusReportingActivation>(false));
    controller.showPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.view().isActiveWindow(); }));
    type(Qt::Key_U, QStringLiteral("u"));
    ASSERT_FALSE(controller.isVisible());
    // The toolkit still counts the hidden panel active while its focus-out waits for a focus-in.
    QApplication::setActiveWindow(&controller.view());
    controller.showPanel();
    // That wait runs out before the focus comes: its deactivation belongs to the last showing.
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller.isVisible());
    type(Qt::Key_U, QStringLiteral("u"));
    // One press in the first showing and one in the second, which proves that the panel shown
    // again still takes keys.
    EXPECT_EQ(opener->opened.size(), 2);
}

// The panel composed as the app composes it, in English.
struct ComposedEnvironment : ComposedApplication {
    // These members have the same names as the base's, so the initializers qualify them. The order
    // matters as well, because panel is reached through environment.
    AppEnvironment& environment = *ComposedApplication::environment;
    SettingsModel& settings = *ComposedApplication::settings;
    PanelWindowController& panel = *environment.panel().controller();
    // Runs after the base has been constructed, so it settles the language of the texts looked up
    // from then on.
    ComposedEnvironment() { L10n::setCurrent(ResolvedAppLanguage::english); }
};

TEST(PanelResourceFigures, AFigureClickClosesThePanelFirstAndADisabledModuleSaysSo)
{
    ComposedEnvironment composed;
    composed.panel.showPanel();
    composed.environment.status().openStatsMetric(StatsMetric::cpu);
    EXPECT_FALSE(composed.panel.isVisible());
    // An ASSERT, because the window is used through this pointer right after.
    ASSERT_TRUE(composed.environment.status().resourceWindow());
    EXPECT_TRUE(composed.environment.status().resourceWindow()->isVisible());
    composed.environment.status().resourceWindow()->close();

    composed.settings.setFeatureModule(FeatureModuleID::hardwareMonitor, false);
    composed.panel.showPanel();
    // With the module off, the same call opens nothing over the panel: it stays visible and its
    // status line gives the reason.
    composed.environment.status().openStatsMetric(StatsMetric::memory);
    EXPECT_EQ(composed.panel.statusMessage(), QStringLiteral("Resource Management: module disabled"));
    EXPECT_TRUE(composed.panel.isVisible());
    composed.panel.dismissPanel();
}

TEST(PanelResourceFigures, TheCalculatorButtonFollowsItsModule)
{
    ComposedEnvironment composed;
    // The panel is never shown here. The button follows the setting as it changes, in both
    // directions, without waiting for the next show.
    EXPECT_TRUE(composed.panel.view().statusBar()->calculatorAvailable());
    composed.settings.setFeatureModule(FeatureModuleID::calculator, false);
    EXPECT_FALSE(composed.panel.view().statusBar()->calculatorAvailable());
    composed.settings.setFeatureModule(FeatureModuleID::calculator, true);
    EXPECT_TRUE(composed.panel.view().statusBar()->calculatorAvailable());
}

TEST(PanelQuota, ReadingsPushedWhileThePanelShowsReachItsRings)
{
    ComposedEnvironment composed;
    QuotaSignal codex;
    codex.provider = QuotaProvider::codexCLI;
    codex.weeklyUsedPercent = 37.5;
    composed.panel.showPanel();
    // A push from the status side, with no completion handed out by the panel as in the late
    // answer's test. It reaches the footer through the application's own wiring.
    emit composed.environment.status().quotaSignalsChanged({ codex });
    ASSERT_EQ(composed.panel.view().dataFooter()->rings().size(), 1);
    EXPECT_EQ(composed.panel.view().dataFooter()->rings().constFirst().value, 62);
    composed.panel.dismissPanel();
}

} // namespace
