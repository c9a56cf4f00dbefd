/*
 * Drives an AutoPasteCoordinator through single picks and multi-entry sequences against fake
 * windows, a manual clock and a poster that notes the active window at each keystroke. The rig's
 * presentation callbacks gather status lines, receipts and explanations, so a test can compare
 * what the user is told with where the keystrokes landed. A test sets the fakes, calls pick or
 * sequence, and then moves things on with activateByUser, fetch and clock.advance; scheduled work
 * stays pending until the clock is advanced.
 */
#include "core/clipboard/AutoPasteFakes.h"

#include "core/clipboard/AutoPasteCoordinator.h"
#include "core/l10n/L10n.h"
#include "core/settings/PreferenceStore.h"
#include "core/settings/SettingsModel.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

constexpr quint32 decoy = 0x500001;
constexpr qint64 ownPid = 100;
const FocusReturnTarget targetApp { 200, target };

// Kept apart from the gtest fixture so that a table test can build a fresh one per case. The
// callbacks capture this, so an instance must stay where it was built; the coordinator comes last
// and is therefore destroyed before the fakes it was given.
struct CoordinatorRig {
    FakeScheduler clock;
    FakeWindows windows;
    RecordingPoster poster { windows };
    SwitchableTrust trust;
    SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
    QStringList statuses;
    QList<std::pair<QString, double>> receipts;
    QList<AutoPasteCoordinator::Explanation> explanations;
    std::function<void(bool)> answerExplanation;
    int focusReturns = 0;
    QStringList copied;
    std::unique_ptr<AutoPasteCoordinator> coordinator;

    CoordinatorRig()
    {
        L10n::setCurrent(ResolvedAppLanguage::english);
        windows.existing = { target, decoy };
        windows.active = decoy; // the history window's owner is gone; another window is in front
        AutoPasteCoordinator::Presentation presentation;
        presentation.status = [this](const QString& text) { statuses.append(text); };
        presentation.receipt = [this](const QString& text, double seconds) {
            receipts.append({ text, seconds });
        };
        presentation.explain
            = [this](AutoPasteCoordinator::Explanation kind, std::function<void(bool)> answered) {
                  explanations.append(kind);
                  // The answer is stored, not given, so a test can look at the state while the
                  // alert is still open.
                  answerExplanation = std::move(answered);
              };
        coordinator = std::make_unique<AutoPasteCoordinator>(
            AutoPasteCoordinator::Services { settings, trust, poster, windows, clock.scheduler(), ownPid },
            std::move(presentation));
    }
    std::function<void()> beforeFocusReturn()
    {
        return [this] { ++focusReturns; };
    }
    // In these tests true comes back when the pick is held up by the alert or by a running
    // sequence, and false when neither applies.
    bool pick(std::optional<FocusReturnTarget> to = targetApp)
    {
        return coordinator->handleClickAfterCopy(to, beforeFocusReturn());
    }
    // Stands in for the copy-back with an immediate answer. The id is recorded before shouldCommit
    // is asked, so copied lists each attempt, including one that ends as superseded.
    bool sequence(const ClipboardEntryList& entries, std::optional<FocusReturnTarget> to = targetApp)
    {
        return coordinator->pasteSequence(entries, to, beforeFocusReturn(),
            [this](const ClipboardEntry& item, ClipboardCopyBack::ShouldCommit shouldCommit,
                ClipboardCopyBack::Completion done) {
                copied.append(item.id);
                done(shouldCommit() ? ClipboardCopyBackResult::success : ClipboardCopyBackResult::superseded);
            });
    }
};

QString tr(L10nKey key)
{
    return L10n::tr(key);
}

struct CoordinatorFixture : ::testing::Test, CoordinatorRig { };

// Each row changes one condition from the first, successful row. A receipt of 2.8 s goes with the
// copied-only status; a successful paste has a status and no receipt.
TEST_F(CoordinatorFixture, ASinglePickReportsByTheDecision)
{
    const struct {
        const char* name;
        bool autoPaste;
        std::optional<FocusReturnTarget> to;
        // With silent the window becomes active but the observer is not told, so the paste depends
        // on the coordinator reading the active window itself.
        FakeWindows::Activation activation;
        QList<quint32> pastedInto;
        L10nKey status;
        std::optional<double> receiptSeconds;
    } cases[] = {
        { "pasted into the target once it is active", true, targetApp, FakeWindows::Activation::reported,
            { target }, L10nKey::autoPastePasted, std::nullopt },
        { "auto-paste off", false, targetApp, FakeWindows::Activation::reported, {},
            L10nKey::autoPasteCopiedOnly, 2.8 },
        { "no target", true, std::nullopt, FakeWindows::Activation::reported, {},
            L10nKey::autoPasteCopiedOnly, 2.8 },
        { "the target is this process", true, FocusReturnTarget { ownPid, target },
            FakeWindows::Activation::reported, {}, L10nKey::autoPasteCopiedOnly, 2.8 },
        { "the target window closed", true, FocusReturnTarget { 200, 0x999 },
            FakeWindows::Activation::reported, {}, L10nKey::autoPasteCopiedOnly, 2.8 },
        { "active before the observer saw it", true, targetApp, FakeWindows::Activation::silent, { target },
            L10nKey::autoPastePasted, std::nullopt },
    };
    for (const auto& item : cases) {
        CoordinatorRig run;
        run.settings.setAutoPasteAfterClick(item.autoPaste);
        run.windows.activation = item.activation;
        EXPECT_FALSE(run.pick(item.to)) << item.name;
        EXPECT_EQ(run.focusReturns, 1) << item.name;
        EXPECT_EQ(run.poster.pastedInto, item.pastedInto) << item.name;
        EXPECT_EQ(run.statuses, QStringList { tr(item.status) }) << item.name;
        EXPECT_EQ(run.receipts.size(), item.receiptSeconds ? 1 : 0) << item.name;
        if (item.receiptSeconds && !run.receipts.isEmpty()) {
            EXPECT_EQ(run.receipts.first().second, *item.receiptSeconds) << item.name;
        }
    }
}

// The request is ignored, so the paste stays pending while 0x600001 comes to the front. The
// target's first activation uses it up: leaving for the decoy and coming back adds no second
// keystroke.
TEST_F(CoordinatorFixture, OnlyTheTargetsOwnActivationPastesAndOnlyOnce)
{
    windows.activation = FakeWindows::Activation::ignored;
    pick();
    windows.activateByUser(0x600001);
    EXPECT_TRUE(poster.pastedInto.isEmpty());
    windows.activateByUser(target);
    windows.activateByUser(decoy);
    windows.activateByUser(target);
    EXPECT_EQ(poster.pastedInto, QList<quint32> { target });
    EXPECT_EQ(statuses, QStringList { tr(L10nKey::autoPastePasted) });
}

TEST_F(CoordinatorFixture, TheKeystrokeWaitsForHeldModifiersAndIsDroppedWhenTheFocusMovedMeanwhile)
{
    windows.held = true;
    pick();
    clock.advance(0.3);
    EXPECT_TRUE(poster.pastedInto.isEmpty());
    // Set directly, without telling the observer, so the switch has to be noticed when the active
    // window is read just before the keystroke.
    windows.active = decoy; // the user switched while still holding Super
    windows.held = false;
    clock.advance(AutoPasteKeystrokePacing::modifierPollSeconds);
    EXPECT_TRUE(poster.pastedInto.isEmpty()) << "never a keystroke into a window that is not the target";
    EXPECT_EQ(statuses, QStringList { tr(L10nKey::autoPasteFocusFailed) });
}

TEST_F(CoordinatorFixture, WithoutTrustTheFirstPickExplainsAndLaterPicksOnlyHint)
{
    trust.trusted = false;
    // True means the pick is waiting for the alert; the focus return and the activation request
    // follow in answerExplanation.
    EXPECT_TRUE(pick());
    EXPECT_EQ(explanations.size(), 1);
    EXPECT_TRUE(windows.requests.isEmpty()) << "nothing is activated until the alert is answered";
    EXPECT_EQ(focusReturns, 0);
    // Declining still returns to the target, but leaves no status, so the single status checked
    // below belongs to the second pick.
    answerExplanation(false);
    EXPECT_EQ(focusReturns, 1);
    EXPECT_EQ(windows.requests, QList<quint32> { target });
    EXPECT_TRUE(statuses.isEmpty());

    EXPECT_FALSE(pick());
    EXPECT_EQ(explanations.size(), 1);
    EXPECT_EQ(statuses, QStringList { tr(L10nKey::autoPasteNeedsAccessibility) });
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_EQ(receipts.first().second, 3.6);
    EXPECT_TRUE(poster.pastedInto.isEmpty());
}

// The first keystroke goes out inside sequence() because the fake reports the activation at once.
// The decoy's activation then ends the run; the fetch and the 1.0 s that follow would otherwise
// have released the image. The message counts 1 pasted of 3.
TEST_F(CoordinatorFixture, ASequenceIsInterruptedWhenAnotherWindowIsActivatedAndTheDecoyGetsNothing)
{
    ASSERT_TRUE(sequence({ pasteEntry("a"), pasteEntry("img", ClipboardItemKind::image), pasteEntry("c") }));
    EXPECT_EQ(poster.pastedInto, QList<quint32> { target });
    windows.activateByUser(decoy);
    windows.fetch();
    clock.advance(1.0);
    EXPECT_EQ(poster.pastedInto, QList<quint32> { target });
    EXPECT_EQ(copied, QStringList { "a" });
    const QString text = L10n::tr(L10nKey::clipboardSequenceInterruptedFormat, 1, 3);
    EXPECT_EQ(statuses, QStringList { text });
    EXPECT_EQ(receipts, (QList<std::pair<QString, double>> { { text, 3.2 } }));
}

TEST_F(CoordinatorFixture, ASequenceCompletesInOrderWithOneKeystrokePerItem)
{
    ASSERT_TRUE(sequence({ pasteEntry("img", ClipboardItemKind::image), pasteEntry("t"),
        pasteEntry("f", ClipboardItemKind::fileURL) }));
    // The first entry was pasted inside sequence(), so two steps bring the other two, and the
    // third checks that a further fetch and pause add nothing.
    for (int step = 0; step < 3; ++step) {
        windows.fetch();
        clock.advance(0.4);
    }
    EXPECT_EQ(copied, (QStringList { "img", "t", "f" }));
    EXPECT_EQ(poster.pastedInto, (QList<quint32> { target, target, target }));
    EXPECT_EQ(statuses, QStringList { L10n::tr(L10nKey::clipboardSequencePastedFormat, 3, 3) });
    EXPECT_TRUE(receipts.isEmpty());
}

TEST_F(CoordinatorFixture, ASequenceRefusesOrTimesOutWithItsReceipts)
{
    // Auto-paste off: nothing copied, the window stays.
    settings.setAutoPasteAfterClick(false);
    EXPECT_FALSE(sequence({ pasteEntry("a"), pasteEntry("b", ClipboardItemKind::image) }));
    EXPECT_EQ(receipts.last(),
        (std::pair<QString, double> { tr(L10nKey::clipboardSequenceRequiresAutoPaste), 3.2 }));
    EXPECT_EQ(focusReturns, 0);
    settings.setAutoPasteAfterClick(true);

    // An activation never reported: the watchdog's receipt after 3.0 s; a late notice starts nothing.
    windows.activation = FakeWindows::Activation::ignored;
    // Accepted, but still waiting for the activation; that alone makes the next call be refused as
    // already running.
    ASSERT_TRUE(sequence({ pasteEntry("a"), pasteEntry("b", ClipboardItemKind::image) }));
    EXPECT_FALSE(sequence({ pasteEntry("c"), pasteEntry("d", ClipboardItemKind::image) }));
    EXPECT_EQ(
        receipts.last(), (std::pair<QString, double> { tr(L10nKey::clipboardSequenceAlreadyRunning), 2.8 }));
    clock.advance(3.0);
    EXPECT_EQ(
        receipts.last(), (std::pair<QString, double> { tr(L10nKey::clipboardSequenceFocusFailed), 3.0 }));
    windows.activateByUser(target);
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_TRUE(poster.pastedInto.isEmpty());

    // No usable target.
    EXPECT_FALSE(sequence(
        { pasteEntry("a"), pasteEntry("b", ClipboardItemKind::image) }, FocusReturnTarget { 200, 0x999 }));
    // A window that no longer exists is refused at once, with the same text as the timeout.
    EXPECT_EQ(receipts.last().first, tr(L10nKey::clipboardSequenceFocusFailed));

    // Not trusted: the alert on every attempt.
    trust.trusted = false;
    // The first alert is left unanswered, and the second attempt still raises its own, unlike a
    // repeated pick, which gets the hint.
    EXPECT_FALSE(sequence({ pasteEntry("a"), pasteEntry("b", ClipboardItemKind::image) }));
    EXPECT_FALSE(sequence({ pasteEntry("a"), pasteEntry("b", ClipboardItemKind::image) }));
    EXPECT_EQ(explanations,
        (QList<AutoPasteCoordinator::Explanation> {
            AutoPasteCoordinator::Explanation::sequence, AutoPasteCoordinator::Explanation::sequence }));
}

TEST_F(CoordinatorFixture, APickWhileASequenceRunsOnlySaysSo)
{
    // An ignored activation keeps the sequence waiting, so it is still running when the pick
    // arrives.
    windows.activation = FakeWindows::Activation::ignored;
    ASSERT_TRUE(sequence({ pasteEntry("a"), pasteEntry("b", ClipboardItemKind::image) }));
    const int returnsBefore = focusReturns;
    EXPECT_TRUE(pick());
    EXPECT_EQ(focusReturns, returnsBefore);
    EXPECT_EQ(
        receipts.last(), (std::pair<QString, double> { tr(L10nKey::clipboardSequenceAlreadyRunning), 2.8 }));
}

} // namespace
