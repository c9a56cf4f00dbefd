/*
 * Runs an AutoPasteSequenceRunner with real pacing over fake windows and a manual clock. For each
 * entry the runner asks for a copy-back, sends the keystroke once pacing allows it, and then waits
 * for the target's fetch and a pause before the next entry. The tests step through that loop with
 * windows.fetch and clock.advance, and break it with failed copies, held modifiers, a lost focus
 * and an early finish. The outcome of a run arrives as a finish holding a kind, the pasted count
 * and the total.
 */
#include "core/clipboard/AutoPasteFakes.h"

#include "core/clipboard/AutoPasteKeystrokePacing.h"
#include "core/clipboard/AutoPasteSequenceRunner.h"

#include <gtest/gtest.h>

#include <optional>

using namespace quorvel;

namespace {

// A runner over a target that is active, with copy-backs answered by `answer`.
struct RunnerRig {
    // Members are initialised in this order: pacing needs the windows and the clock, and the
    // runner needs the poster and pacing.
    FakeScheduler clock;
    FakeWindows windows;
    RecordingPoster poster { windows };
    AutoPasteKeystrokePacing pacing { windows, clock.scheduler() };
    AutoPasteSequenceRunner runner { poster, pacing, clock.scheduler() };
    QStringList copied;
    std::function<ClipboardCopyBackResult(const ClipboardEntry&)> answer
        = [](const ClipboardEntry&) { return ClipboardCopyBackResult::success; };
    std::optional<AutoPasteSequenceFinish> finish;
    QList<ClipboardCopyBack::Completion> heldCompletions;

    RunnerRig()
    {
        windows.existing = { target };
        windows.active = target;
        pacing.setTarget(target);
    }
    // The copy-back answers inside the callback, so with the target active and no modifier held
    // the first keystroke is out before start returns. finish stays empty until the run ends.
    bool start(const ClipboardEntryList& entries)
    {
        return runner.start(
            entries,
            [this](const ClipboardEntry& item, ClipboardCopyBack::ShouldCommit shouldCommit,
                ClipboardCopyBack::Completion done) {
                copied.append(item.id);
                EXPECT_TRUE(shouldCommit());
                heldCompletions.append(done);
                done(answer(item));
            },
            [this](AutoPasteSequenceFinish result) { finish = result; });
    }
    // The target fetches each item at once; then the pause passes.
    void fetchAndPause(double pause)
    {
        windows.fetch();
        clock.advance(pause);
    }
};

struct RunnerFixture : ::testing::Test, RunnerRig { };

TEST_F(RunnerFixture, PastesInOrderWaitingForEachFetchThenThePauseOfItsKind)
{
    ASSERT_TRUE(start({ pasteEntry("i1", ClipboardItemKind::image), pasteEntry("t", ClipboardItemKind::text),
        pasteEntry("i2", ClipboardItemKind::image) }));
    EXPECT_EQ(copied, QStringList { "i1" });
    EXPECT_EQ(poster.pastedInto.size(), 1);

    // Not fetched yet: even long after the pause the next item waits (up to the bound).
    clock.advance(0.5);
    EXPECT_EQ(copied, QStringList { "i1" });
    windows.fetch();
    clock.advance(0.39);
    EXPECT_EQ(copied, QStringList { "i1" }) << "the pause after an image is 0.4 s";
    // 0.39 + 0.01 s after the fetch completes the 0.4 s pause; the 0.5 s waited before the fetch
    // does not count.
    clock.advance(0.01);
    EXPECT_EQ(copied, (QStringList { "i1", "t" }));
    fetchAndPause(0.15);
    EXPECT_EQ(copied, (QStringList { "i1", "t", "i2" }));
    EXPECT_EQ(poster.pastedInto, (QList<quint32> { target, target, target }));
    // The run completes with the last keystroke; no fetch of i2 is awaited.
    EXPECT_EQ(finish, (AutoPasteSequenceFinish { AutoPasteSequenceFinish::Kind::completed, 3, 3 }));
    EXPECT_FALSE(runner.isRunning());
}

TEST_F(RunnerFixture, ATargetThatNeverFetchesDelaysTheNextItemOnlyUpToTheBound)
{
    ASSERT_TRUE(
        start({ pasteEntry("a", ClipboardItemKind::text), pasteEntry("b", ClipboardItemKind::text) }));
    // Without a fetch the pause begins when the wait limit expires. This stops 0.01 s short of
    // limit plus pause, and the next 0.02 s step crosses it.
    clock.advance(AutoPasteKeystrokePacing::fetchWaitLimitSeconds
        + AutoPasteSequenceRunner::pauseAfterItemSeconds - 0.01);
    EXPECT_EQ(copied.size(), 1);
    clock.advance(0.02);
    EXPECT_EQ(copied.size(), 2);
    EXPECT_EQ(finish, (AutoPasteSequenceFinish { AutoPasteSequenceFinish::Kind::completed, 2, 2 }));
}

TEST_F(RunnerFixture, ACopyThatFailsOrIsOvertakenEndsTheRunAfterWhatWasPasted)
{
    const struct {
        ClipboardCopyBackResult second;
        AutoPasteSequenceFinish::Kind kind;
    } cases[] = { { ClipboardCopyBackResult::failed, AutoPasteSequenceFinish::Kind::failed },
        { ClipboardCopyBackResult::superseded, AutoPasteSequenceFinish::Kind::interrupted } };
    for (const auto& item : cases) {
        RunnerRig run;
        run.answer = [&](const ClipboardEntry& e) {
            return e.id == "b" ? item.second : ClipboardCopyBackResult::success;
        };
        // The second copy-back's answer ends the run before its keystroke, so the finish reads 1
        // of 3.
        ASSERT_TRUE(run.start({ pasteEntry("a", ClipboardItemKind::text),
            pasteEntry("b", ClipboardItemKind::text), pasteEntry("c", ClipboardItemKind::text) }));
        run.fetchAndPause(0.15);
        EXPECT_EQ(run.finish, (AutoPasteSequenceFinish { item.kind, 1, 3 }));
        EXPECT_EQ(run.poster.pastedInto.size(), 1);
        // A late, duplicate answer for the first entry changes nothing.
        run.heldCompletions.first()(ClipboardCopyBackResult::success);
        EXPECT_EQ(run.poster.pastedInto.size(), 1);
    }
}

TEST_F(RunnerFixture, HeldModifiersDelayTheKeystrokeAndPastTheBoundNoneIsSent)
{
    windows.held = true;
    ASSERT_TRUE(
        start({ pasteEntry("a", ClipboardItemKind::text), pasteEntry("b", ClipboardItemKind::text) }));
    clock.advance(0.5);
    EXPECT_TRUE(poster.pastedInto.isEmpty()) << "Ctrl+V with Super held would be another chord";
    windows.held = false;
    clock.advance(AutoPasteKeystrokePacing::modifierPollSeconds);
    EXPECT_EQ(poster.pastedInto.size(), 1);

    windows.held = true;
    // The second entry is due now, but its keystroke waits for the modifiers; once the limit has
    // passed the run ends as interrupted with 1 of 2.
    fetchAndPause(0.15);
    clock.advance(AutoPasteKeystrokePacing::modifierWaitLimitSeconds + 0.1);
    EXPECT_EQ(poster.pastedInto.size(), 1);
    EXPECT_EQ(finish, (AutoPasteSequenceFinish { AutoPasteSequenceFinish::Kind::interrupted, 1, 2 }));
}

TEST_F(RunnerFixture, NoKeystrokeGoesOutWhileAnotherWindowIsActive)
{
    ASSERT_TRUE(
        start({ pasteEntry("a", ClipboardItemKind::text), pasteEntry("b", ClipboardItemKind::text) }));
    // Assigning the field skips the observer, so holding back the keystroke rests on reading the
    // active window when it is due.
    windows.active = 0x500001; // a decoy took the focus; no notice has arrived yet
    fetchAndPause(0.15);
    EXPECT_EQ(poster.pastedInto, QList<quint32> { target });
    EXPECT_EQ(finish, (AutoPasteSequenceFinish { AutoPasteSequenceFinish::Kind::interrupted, 1, 2 }));
}

TEST_F(RunnerFixture, OneRunAtATime)
{
    // An empty list is refused and leaves the runner free for the next start.
    EXPECT_FALSE(start({}));
    ASSERT_TRUE(
        start({ pasteEntry("a", ClipboardItemKind::text), pasteEntry("b", ClipboardItemKind::text) }));
    EXPECT_FALSE(start({ pasteEntry("c", ClipboardItemKind::text) }));
    // runID has a value here because the first run is still active; the refused start left its
    // count and total as they were.
    runner.finish(*runner.runID(),
        { AutoPasteSequenceFinish::Kind::interrupted, runner.pastedCount(), runner.total() });
    EXPECT_EQ(finish, (AutoPasteSequenceFinish { AutoPasteSequenceFinish::Kind::interrupted, 1, 2 }));
    // The pending fetch wait of the ended run starts nothing.
    fetchAndPause(1.0);
    EXPECT_EQ(copied, QStringList { "a" });
}

} // namespace
