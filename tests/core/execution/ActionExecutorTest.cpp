/*
 * Checks how ActionExecutor runs actions. Ordinary ones finish inside execute, while long ones
 * report their start, return and deliver their outcome later through the event loop. A Recorder
 * counts the starts and collects the outcomes, and waitForOutcomes runs the loop until enough have
 * arrived. Fakes replace the clipboard, screen capture and recognition; the gated recognizer holds
 * its worker back until the test opens the gate, which fixes the order of cancel and result. Only
 * one long run is accepted at a time, and a cancel makes room for the next one even though the old
 * worker may still be busy.
 */
#include "core/execution/ActionExecutor.h"
#include "FakeServices.h"
#include "LanguageScope.h"
#include "core/execution/ActionFeedbackPolicy.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace quorvel;
using namespace quorvel::fakes;
using Case = ActionRegistryError::Case;

namespace {

// Both callbacks capture this, so a recorder must stay in place and outlive the run it was handed
// to.
struct Recorder {
    int starts = 0;
    QList<ActionOutcome> outcomes;
    std::function<void()> onCompletion;
    ActionExecutor::StartCallback start()
    {
        return [this] { ++starts; };
    }
    ActionExecutor::Completion completion()
    {
        return [this](const ActionOutcome& outcome) {
            outcomes.append(outcome);
            // Called after the outcome has been appended, so a waiting loop sees the new count.
            if (onCompletion)
                onCompletion();
        };
    }
};

// Runs the event loop until the recorder has `count` outcomes; fails rather than hangs.
void waitForOutcomes(Recorder& recorder, int count)
{
    // An outcome may have come before the wait began. No further completion would then end the
    // loop, so the count is checked first.
    if (recorder.outcomes.size() >= count)
        return;
    QEventLoop loop;
    recorder.onCompletion = [&] {
        if (recorder.outcomes.size() >= count)
            loop.quit();
    };
    // The loop is the timer's context object, so the timeout dies with it and cannot add a failure
    // to a later test.
    QTimer::singleShot(10000, &loop, [&] {
        ADD_FAILURE() << "no completion delivered";
        loop.quit();
    });
    loop.exec();
    // The callback refers to the local loop, so it must not outlast this function.
    recorder.onCompletion = nullptr;
}

class ActionExecutorTest : public ::testing::Test {
protected:
    ActionExecutorTest()
    {
        // Gives the actions something to read: the image is for recognition, and the text with its
        // extra spaces shows that cleaning turns it into a b.
        world.clipboard->image = QByteArray("img");
        world.clipboard->text = QStringLiteral("  a  b ");
    }
    // Only the recognizer is exchanged; results still arrive in the clipboard of world, where the
    // tests look for them.
    ActionRegistry gatedRegistry()
    {
        ActionRegistry registry = world.registry();
        registry.recognizer = recognizer;
        return registry;
    }

    // Declared first, so English is in force before the other members are built and until they are
    // gone. The expected messages depend on it.
    LanguageScope english;
    FakeWorld world;
    std::shared_ptr<GatedRecognizer> recognizer = std::make_shared<GatedRecognizer>();
};

TEST_F(ActionExecutorTest, OrdinaryBindingsCompleteBeforeExecuteReturns)
{
    ActionExecutor executor(world.registry());
    Recorder recorder;
    EXPECT_TRUE(executor.execute(builtIn("cleanClipboardText"), recorder.start(), recorder.completion()));
    // No event loop has run yet, so the outcome must have been delivered inside execute. The start
    // callback is not called for such a run.
    ASSERT_EQ(recorder.outcomes.size(), 1);
    EXPECT_EQ(recorder.starts, 0);
    EXPECT_EQ(recorder.outcomes[0].result()->detail, QStringLiteral("Cleaned clipboard text"));
    EXPECT_EQ(world.clipboard->text, QStringLiteral("a b"));

    // An id without a descriptor runs at once too, and fails with the registry's error.
    world.clipboard->text.reset();
    // The return value says that the run was accepted, not that it succeeded: the failure arrives
    // through the completion.
    EXPECT_TRUE(executor.execute(builtIn("notAnAction"), recorder.start(), recorder.completion()));
    ASSERT_EQ(recorder.outcomes.size(), 2);
    EXPECT_TRUE(recorder.outcomes[1].failure()->isRegistryError(Case::clipboardEmpty));
    EXPECT_EQ(recorder.starts, 0);
}

TEST_F(ActionExecutorTest, ATextTheClipboardRefusedEndsTheRunAsAFailureSaidInBothLanguages)
{
    world.clipboard->textWritesSucceed = false;
    // Recognition and scanning get something to find, so the refused write is the error that ends
    // each run.
    world.recognizer->text = QStringLiteral("recognized");
    world.barcodes->payloads = { QStringLiteral("https://example.org/") };
    ActionExecutor executor(world.registry());
    const struct {
        ResolvedAppLanguage language;
        const char* said;
    } languages[] = {
        { ResolvedAppLanguage::english, "Could not update the clipboard. The result was not copied." },
        { ResolvedAppLanguage::simplifiedChinese, "无法更新剪贴板。结果未复制。" },
    };
    // A transform writes at once; recognition and QR scanning write when their worker is done.
    const char* ids[] = { "cleanClipboardText", "ocrClipboardImage", "scanQRCodeFromScreenshot" };
    for (const auto& [language, said] : languages) {
        // The executor was built before this scope and serves both languages, so the message has
        // to be looked up after construction.
        LanguageScope scope(language);
        for (const char* id : ids) {
            Recorder recorder;
            ASSERT_TRUE(executor.execute(builtIn(id), recorder.start(), recorder.completion())) << id;
            // For the transform the outcome is already there and this returns at once; the other
            // two need the loop.
            waitForOutcomes(recorder, 1);
            ASSERT_EQ(recorder.outcomes.size(), 1) << id;
            const ActionFailure* failure = recorder.outcomes[0].failure();
            ASSERT_TRUE(failure) << id;
            EXPECT_TRUE(failure->isRegistryError(Case::clipboardNotUpdated)) << id;
            EXPECT_EQ(ActionFeedbackPolicy::failureReceipt(*failure)->message,
                QStringLiteral("⚠ ") + QString::fromUtf8(said))
                << id;
        }
    }
    // Six runs, three ids in two languages, and none of them may count as a write.
    EXPECT_EQ(world.clipboard->writes, 0);
}

TEST_F(ActionExecutorTest, OneLongRunAtATimeWhileOrdinaryRunsGoOn)
{
    ActionExecutor executor(gatedRegistry());
    Recorder first;
    EXPECT_TRUE(executor.execute(builtIn("ocrClipboardImage"), first.start(), first.completion()));
    // The start is reported before execute returns, while the worker is still held at the gate and
    // no outcome can exist.
    EXPECT_EQ(first.starts, 1);
    EXPECT_TRUE(first.outcomes.isEmpty());
    EXPECT_TRUE(executor.isRunningLongAction());

    // A second long run is refused with false and gets neither callback. That is checked only
    // after the first run has ended, so a late call would be noticed too.
    Recorder refused;
    EXPECT_FALSE(
        executor.execute(builtIn("scanQRCodeFromScreenshot"), refused.start(), refused.completion()));
    Recorder ordinary;
    EXPECT_TRUE(executor.execute(
        binding(ActionBindingKind::url, "https://example.com"), ordinary.start(), ordinary.completion()));
    EXPECT_EQ(ordinary.outcomes.size(), 1);

    // Lets the worker finish. The gate is opened once, and the later run passes without another
    // opening.
    recognizer->gate.set_value();
    waitForOutcomes(first, 1);
    ASSERT_EQ(first.outcomes.size(), 1);
    EXPECT_EQ(*first.outcomes[0].result(),
        (ActionResult { "Copied", "Recognized text from image", ActionReceipt { "recognized" } }));
    EXPECT_EQ(world.clipboard->text, QStringLiteral("recognized"));
    EXPECT_FALSE(executor.isRunningLongAction());
    EXPECT_EQ(refused.starts + refused.outcomes.size(), 0);

    // Once the first has been delivered the next long run is accepted.
    world.clipboard->image = QByteArray("img");
    Recorder next;
    EXPECT_TRUE(executor.execute(builtIn("ocrClipboardImage"), next.start(), next.completion()));
    waitForOutcomes(next, 1);
    EXPECT_EQ(next.outcomes.size(), 1);
}

TEST_F(ActionExecutorTest, ACancelledJobEndsAtOnceAndItsWorkersLateResultIsDropped)
{
    ActionExecutor executor(gatedRegistry());
    Recorder recorder;
    ASSERT_TRUE(executor.execute(builtIn("ocrClipboardImage"), recorder.start(), recorder.completion()));
    // The worker is still held at the gate, so the outcome that arrives next comes from the cancel
    // and not from recognition. It is reported as a cancelled screen capture even though no
    // capture took place.
    executor.cancelRunningJob();
    waitForOutcomes(recorder, 1);
    EXPECT_FALSE(executor.isRunningLongAction());
    ASSERT_EQ(recorder.outcomes.size(), 1);
    EXPECT_TRUE(recorder.outcomes[0].failure()->isRegistryError(Case::screenCaptureCancelled));

    // The recognition still ends on its worker; nothing of it reaches the clipboard or the caller.
    recognizer->gate.set_value();
    Recorder after;
    world.clipboard->image = QByteArray("img");
    // Waits until the cancelled recognition has returned before the next run starts, so its late
    // result has had every chance to do harm.
    recognizer->returned.wait();
    ASSERT_TRUE(executor.execute(builtIn("ocrClipboardImage"), after.start(), after.completion()));
    waitForOutcomes(after, 1);
    EXPECT_EQ(recorder.outcomes.size(), 1);
    // The single write belongs to the second run; two would mean that the cancelled result got
    // through.
    EXPECT_EQ(world.clipboard->writes, 1);
}

// Each recognition waits a while for another to join it, so that two run side by side whenever
// a queue lets them.
class OverlapRecognizer final : public TextRecognizing {
public:
    // The highest number of calls inside recognizeText together. It is raised under the mutex, as
    // a call enters.
    int mostAtOnce = 0;
    QString recognizeText(const QByteArray&) override
    {
        std::unique_lock lock(m_mutex);
        mostAtOnce = std::max(mostAtOnce, ++m_running);
        m_changed.notify_all();
        // Waiting releases the mutex, so a second call can enter, raise the count to two and wake
        // this one. A call that stays alone goes on after half a second.
        m_changed.wait_for(lock, std::chrono::milliseconds(500), [this] { return m_running > 1; });
        --m_running;
        return QStringLiteral("recognized");
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_running = 0;
};

TEST_F(ActionExecutorTest, ALongRunAcceptedAfterACancelWaitsForTheCancelledWorker)
{
    auto overlap = std::make_shared<OverlapRecognizer>();
    ActionRegistry registry = world.registry();
    registry.recognizer = overlap;
    ActionExecutor executor(registry);
    Recorder cancelled;
    ASSERT_TRUE(executor.execute(builtIn("ocrClipboardImage"), cancelled.start(), cancelled.completion()));
    // The cancelled worker may still be in its half-second wait when the next run is accepted,
    // which gives the two a chance to overlap.
    executor.cancelRunningJob();
    waitForOutcomes(cancelled, 1);

    Recorder next;
    ASSERT_TRUE(executor.execute(builtIn("ocrClipboardImage"), next.start(), next.completion()));
    waitForOutcomes(next, 1);
    ASSERT_EQ(next.outcomes.size(), 1);
    EXPECT_TRUE(next.outcomes[0].succeeded());
    // One means that the accepted run did not reach the recognizer until the cancelled call had
    // left it; side by side they would give two.
    EXPECT_EQ(overlap->mostAtOnce, 1);
}

TEST_F(ActionExecutorTest, ACancelClosesASelectionStillWaitingForTheUser)
{
    // Keeps the selection pending, so that the cancel meets a job that still waits for the user.
    world.capturer->holdsOpen = true;
    ActionExecutor executor(world.registry());
    Recorder recorder;
    ASSERT_TRUE(executor.execute(builtIn("captureDelayedScreen"), recorder.start(), recorder.completion()));
    ASSERT_TRUE(world.capturer->open);
    EXPECT_FALSE(world.capturer->open->cancelledByOwner);
    executor.cancelRunningJob();
    // Checked before the event loop runs, so cancelRunningJob itself must close the selection and
    // not leave that to a later event.
    EXPECT_TRUE(world.capturer->open->cancelledByOwner);
    waitForOutcomes(recorder, 1);
    ASSERT_EQ(recorder.outcomes.size(), 1);
    EXPECT_TRUE(recorder.outcomes[0].failure()->isRegistryError(Case::screenCaptureCancelled));
}

TEST_F(ActionExecutorTest, ErrorsOfAJobReachTheCompletion)
{
    ActionExecutor executor(world.registry());
    Recorder recorder;
    EXPECT_TRUE(executor.execute(builtIn("captureFullScreen"), recorder.start(), recorder.completion()));
    waitForOutcomes(recorder, 1);
    ASSERT_EQ(recorder.outcomes.size(), 1);
    // Nobody called cancelRunningJob here. The error comes from the job itself, and it must free
    // the place for long runs just as a success does.
    EXPECT_TRUE(recorder.outcomes[0].failure()->isRegistryError(Case::screenCaptureCancelled));
    EXPECT_FALSE(executor.isRunningLongAction());
}

} // namespace
