/*
 * Runs bindings through a BindingRunner and compares the order of what comes out of it. Its
 * signals and the focus restores all append to one string list, so a test states a whole run as
 * one expected list. The fixture's make() puts a new executor and runner on the same fake world
 * and empties that list, which lets one test go through both sources in turn. Opening a link is
 * complete when run() returns, while a capture or a recognition goes on after it and has to be
 * waited for.
 */
#include "app/shell/BindingRunner.h"

#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "core/execution/ActionExecutor.h"
#include "core/execution/ActionFailure.h"
#include "core/execution/FakeServices.h"
#include "core/l10n/L10n.h"
#include "support/EventWait.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// The hooks print only the processId, so this target reads as "target 42" and "restore 42" in the
// log.
constexpr FocusReturnTarget previousApp { 42, 7 };

// The action ID fills id, title and target alike, so one string is enough to describe a built-in
// run.
ActionBinding builtIn(const QString& actionID)
{
    ActionBinding made;
    made.id = actionID;
    made.title = actionID;
    made.kind = ActionBindingKind::builtInAction;
    made.target = actionID;
    return made;
}

// id and title are the same word: "succeeded Site" in the log comes from the id, and the last test
// puts the title into its message.
const ActionBinding siteLink = [] {
    ActionBinding made;
    made.id = made.title = QStringLiteral("Site");
    made.kind = ActionBindingKind::url;
    made.target = QStringLiteral("https://example.org/");
    return made;
}();

// Builds the expected text from the error itself, so a test pins which failure is reported and not
// how it is worded.
QString failureText(ActionRegistryError error)
{
    return ActionFailure(error).localizedDescription();
}

// Every restore is written to the shared log, in order with the hooks.
class LoggingFocusReturner final : public FocusReturning {
public:
    explicit LoggingFocusReturner(QStringList& log)
        : m_log(log)
    {
    }
    // The tests hand run() its target themselves, so there is nothing to capture here.
    std::optional<FocusReturnTarget> capture() override { return std::nullopt; }
    void restore(const FocusReturnTarget& target, double) override
    {
        m_log.append(QStringLiteral("restore %1").arg(target.processId));
    }

private:
    // Refers to the fixture's own list and must not outlive it.
    QStringList& m_log;
};

class BindingRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current language is shared by the whole process, and one expected status, "Opened:
        // Site", is spelled out in English.
        L10n::setCurrent(ResolvedAppLanguage::english);
        // Gives the clipboard and recognition actions something to work on; without input they
        // would end in a failure of their own.
        world.clipboard->image = QByteArray("img");
        world.clipboard->text = QStringLiteral("text");
        world.recognizer->text = QStringLiteral("recognized");
    }

    // A runner whose every hook writes to `log`; the tray only for runs from outside the panel.
    BindingRunner& make(PanelActionSource source, std::shared_ptr<TextRecognizing> recognizer = {})
    {
        ActionRegistry registry = world.registry();
        // The recognizer has to be swapped before the registry is moved into the executor on the
        // next line.
        if (recognizer)
            registry.recognizer = std::move(recognizer);
        executor = std::make_unique<ActionExecutor>(std::move(registry));
        // The runner gets a function that reads the fixture's member when it is called, not the
        // executor itself. The last test passes an empty function in this place.
        runner = std::make_unique<BindingRunner>(
            source, [this] { return executor.get(); }, &returner);
        BindingRunner* made = runner.get();
        // The runner is also the context object of each connection, so the connections end with
        // it. After a second make() the replaced runner can no longer write to the log.
        QObject::connect(made, &BindingRunner::statusChanged, made,
            [this](const QString& text) { log.append(QStringLiteral("status ") + text); });
        QObject::connect(made, &BindingRunner::panelDismissRequested, made,
            [this] { log.append(QStringLiteral("dismiss")); });
        QObject::connect(made, &BindingRunner::activeFocusReturnTargetChanged, made,
            [this](const std::optional<FocusReturnTarget>& target) {
                log.append(target ? QStringLiteral("target %1").arg(target->processId)
                                  : QStringLiteral("target none"));
            });
        QObject::connect(made, &BindingRunner::succeeded, made,
            [this](const ActionBinding& binding) { log.append(QStringLiteral("succeeded ") + binding.id); });
        if (source == PanelActionSource::outsidePanel) {
            QObject::connect(made, &BindingRunner::workingChanged, made, [this](bool working) {
                log.append(working ? QStringLiteral("working") : QStringLiteral("idle"));
            });
            QObject::connect(made, &BindingRunner::failureChanged, made,
                [this](std::optional<QString> failure, bool attention) {
                    // With attention the line reads "failure! text", without it "failure text".
                    // The message is added after arg() has run, so a percent sign in it is left
                    // alone.
                    log.append(failure
                            ? QStringLiteral("failure%1 ").arg(attention ? QStringLiteral("!") : QString())
                                + *failure
                            : QStringLiteral("no failure"));
                });
        }
        // Drops the lines of an earlier runner, so that an expected list starts with the next
        // run().
        log.clear();
        return *runner;
    }

    // Passes when no long action is running, so the table test below can call it after short
    // actions too. A timeout is recorded as a failure, but the assertion leaves only this helper
    // and the calling test carries on.
    void waitForTheLongRun()
    {
        ASSERT_TRUE(processEventsUntil([this] { return !executor->isRunningLongAction(); }));
    }

    // A marker receipt, so that the next one is known to be new.
    void clearReceipt()
    {
        FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt { QStringLiteral("-") }, 1);
        ASSERT_TRUE(receiptShows(QStringLiteral("-")));
    }

    // Compares the whole message while events are processed, so the receipt need not be up yet
    // when this is called.
    bool receiptShows(const QString& message)
    {
        return processEventsUntil(
            [&] { return FloatingFeedbackPresenter::shared().receiptWindow().message() == message; });
    }

    fakes::FakeWorld world;
    // The order of these members matters. The log comes before the returner that refers to it, and
    // since members are destroyed in reverse, the runner goes first, while its executor, returner
    // and log still exist.
    QStringList log;
    LoggingFocusReturner returner { log };
    std::unique_ptr<ActionExecutor> executor;
    std::unique_ptr<BindingRunner> runner;
};

TEST_F(BindingRunnerTest, ASuccessFromThePanelHidesItAfterwardsAndFromOutsideBefore)
{
    const QString summary = QStringLiteral("status Opened: Site");
    make(PanelActionSource::panel).run(siteLink, previousApp);
    // From the panel the dismissal is the last step, after the result is known. From outside it
    // comes first, before the link is opened.
    EXPECT_EQ(log, (QStringList { QStringLiteral("succeeded Site"), summary, QStringLiteral("dismiss") }));

    make(PanelActionSource::outsidePanel).run(siteLink, previousApp);
    // "idle" appears without a "working" before it, because opening a link never counts as a long
    // run. "no failure" at the end clears what the tray may have shown from an earlier run.
    EXPECT_EQ(log,
        (QStringList { QStringLiteral("dismiss"), QStringLiteral("idle"), QStringLiteral("succeeded Site"),
            summary, QStringLiteral("no failure") }));
    EXPECT_EQ(world.opener->opened.size(), 2);
}

TEST_F(BindingRunnerTest, AFailureKeepsThePanelOpenShowsAReceiptAndTintsTheTrayFromOutside)
{
    // The refusal stays in the fake opener, so both runs below fail in the same way.
    world.opener->refused.insert(siteLink.target);
    const QString text = failureText(ActionRegistryError::openFailed(siteLink.target));

    clearReceipt();
    make(PanelActionSource::panel).run(siteLink, previousApp);
    // No "dismiss" and no "succeeded": the status line is all that a failed run from the panel
    // logs.
    EXPECT_EQ(log, QStringList { QStringLiteral("status ") + text });
    EXPECT_TRUE(receiptShows(QStringLiteral("⚠ ") + text));

    // Both runs give the same receipt text. Without the marker in between, the second check would
    // pass on the receipt left by the first run.
    clearReceipt();
    make(PanelActionSource::outsidePanel).run(siteLink, previousApp);
    EXPECT_EQ(log,
        (QStringList { QStringLiteral("dismiss"), QStringLiteral("idle"), QStringLiteral("status ") + text,
            QStringLiteral("failure! ") + text }));
    EXPECT_TRUE(receiptShows(QStringLiteral("⚠ ") + text));
}

TEST_F(BindingRunnerTest, ACancelledCaptureReturnsTheFocusAndLeavesTheTrayCalm)
{
    // The test prepares nothing for the capture; the fake world's capture ends as cancelled by
    // itself.
    const QString cancelled
        = failureText(ActionRegistryError(ActionRegistryError::Case::screenCaptureCancelled));
    const QString capturing = QStringLiteral("status ") + L10n::tr(L10nKey::panelWorkingCapturing);

    make(PanelActionSource::outsidePanel).run(builtIn(QStringLiteral("captureScreenRegion")), previousApp);
    waitForTheLongRun();
    // The target is announced before the dismissal and withdrawn only after the focus went back.
    // The cancellation reads "failure " without the exclamation mark, so it is reported to the
    // tray without asking for attention.
    EXPECT_EQ(log,
        (QStringList { QStringLiteral("target 42"), QStringLiteral("dismiss"), QStringLiteral("working"),
            QStringLiteral("no failure"), capturing, QStringLiteral("idle"),
            QStringLiteral("status ") + cancelled, QStringLiteral("failure ") + cancelled,
            QStringLiteral("restore 42"), QStringLiteral("target none") }));

    make(PanelActionSource::panel).run(builtIn(QStringLiteral("captureScreenRegion")), previousApp);
    waitForTheLongRun();
    // The same order as from outside. The working and failure lines are absent because make() does
    // not connect those hooks for the panel. Unlike a link, a capture dismisses the panel before
    // it starts.
    EXPECT_EQ(log,
        (QStringList { QStringLiteral("target 42"), QStringLiteral("dismiss"), capturing,
            QStringLiteral("status ") + cancelled, QStringLiteral("restore 42"),
            QStringLiteral("target none") }));
}

TEST_F(BindingRunnerTest, TheFocusGoesBackOnlyAfterTheBuiltInsListedForTheSource)
{
    // Each row says whether the focus is expected back for a run from the panel and for one from
    // outside. The four rows cover all combinations, and with two sources they make eight runs.
    const struct {
        const char* actionID;
        bool fromPanel;
        bool fromOutside;
    } cases[] = {
        { "ocrClipboardImage", true, true },
        { "translateClipboardText", false, true },
        { "captureScreenEllipse", true, false },
        { "cleanClipboardText", false, false },
    };
    for (const auto& c : cases) {
        for (const PanelActionSource source : { PanelActionSource::panel, PanelActionSource::outsidePanel }) {
            // The clipboard is shared by the eight runs and an action may leave its result there,
            // so both inputs are put back before each run.
            world.clipboard->image = QByteArray("img");
            world.clipboard->text = QStringLiteral("text");
            make(source).run(builtIn(QString::fromLatin1(c.actionID)), previousApp);
            waitForTheLongRun();
            const bool expected = source == PanelActionSource::panel ? c.fromPanel : c.fromOutside;
            // The three lines go together: a run that gives the focus back also announces the
            // target and withdraws it, and any other run logs none of them.
            EXPECT_EQ(log.contains(QStringLiteral("restore 42")), expected)
                << c.actionID << " " << int(source);
            EXPECT_EQ(log.contains(QStringLiteral("target 42")), expected)
                << c.actionID << " " << int(source);
            EXPECT_EQ(log.contains(QStringLiteral("target none")), expected)
                << c.actionID << " " << int(source);
        }
    }
}

TEST_F(BindingRunnerTest, ARunRefusedWhileAnotherGoesOnSaysWhatStillRuns)
{
    // Holds the recognition until its gate is opened, so the first run is certain to be under way
    // when the next ones are made. The test keeps its own pointer because make() moves another
    // into the registry.
    auto gated = std::make_shared<fakes::GatedRecognizer>();
    BindingRunner& outside = make(PanelActionSource::outsidePanel, gated);
    outside.run(builtIn(QStringLiteral("ocrClipboardImage")), previousApp);
    EXPECT_EQ(log.last(), QStringLiteral("status ") + L10n::tr(L10nKey::panelWorkingRecognizing));

    log.clear();
    outside.run(builtIn(QStringLiteral("ocrClipboardImage")), previousApp);
    // A refused run announces its target and withdraws it at once. It neither dismisses the panel
    // nor restores the focus, and the running action's tray state is left as it was.
    EXPECT_EQ(log,
        (QStringList { QStringLiteral("target 42"), QStringLiteral("target none"),
            QStringLiteral("status ") + L10n::tr(L10nKey::panelStillRecognizing) }));
    log.clear();
    outside.run(builtIn(QStringLiteral("translateClipboardText")), previousApp);
    // The message goes by the action asked for: a translation refused while the recognition holds
    // the executor gets the translating text.
    EXPECT_EQ(log,
        (QStringList { QStringLiteral("target 42"), QStringLiteral("target none"),
            QStringLiteral("status ") + L10n::tr(L10nKey::panelStillTranslating) }));

    // Lets the first run finish. Its "restore 42" shows that it kept its own target, although the
    // refused runs logged "target none" in the meantime.
    gated->gate.set_value();
    waitForTheLongRun();
    EXPECT_TRUE(log.contains(QStringLiteral("restore 42")));
}

TEST_F(BindingRunnerTest, WithoutAnExecutorTheStatusSaysTheToolIsUnavailable)
{
    // Built without make(), with neither an executor nor a focus returner, so the two hooks are
    // connected by hand and the status is logged without its prefix.
    BindingRunner unavailable(PanelActionSource::panel, {}, nullptr);
    QObject::connect(&unavailable, &BindingRunner::statusChanged, &unavailable,
        [this](const QString& text) { log.append(text); });
    QObject::connect(&unavailable, &BindingRunner::panelDismissRequested, &unavailable,
        [this] { log.append(QStringLiteral("dismiss")); });
    unavailable.run(siteLink, previousApp);
    // The message is the only entry: the panel is not dismissed, so the text can still be read
    // there.
    EXPECT_EQ(log, QStringList { L10n::tr(L10nKey::panelToolUnavailableFormat, siteLink.title) });
}

} // namespace
