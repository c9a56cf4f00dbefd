/*
 * Drives the gate that holds back the app's quit until the clipboard flush, a running recording
 * and the question about unsaved documents are settled. The fixture replaces the gate's callbacks
 * with counters and stored completions, so a test decides when a flush ends, when a question is
 * answered and what time it is. The usual path is a call to requestTermination, then the pending
 * work finishing in some order while the test counts replies.
 */
#include "core/shell/AppTerminationGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace quorvel;
using Phase = AppTerminationGate::RecordingPhase;

namespace {

// A gate over a fake clock: scheduled blocks run when the test advances time.
struct GateFixture {
    // The due time is absolute on the fake clock: the time of scheduling plus the delay.
    struct Scheduled {
        double at;
        std::function<void()> block;
    };
    double now = 0;
    std::vector<Scheduled> scheduled;
    // Completions of the flushes started so far. A flush ends only when a test calls one, with
    // nullopt for success or with an error text.
    std::vector<AppTerminationGate::FlushCompletion> flushes;
    int stops = 0;
    int cancels = 0;
    int replies = 0;
    bool saveMoving = false; // the history's save still writes bytes
    bool questionsOpen = false; // the user has not answered about unsaved documents yet
    int questionsAsked = 0;
    std::vector<std::function<void()>> questions;
    std::vector<QString> logged;
    std::unique_ptr<AppTerminationGate> gate;

    GateFixture()
    {
        // The callbacks capture this, so the fixture must not be moved. The gate is the last
        // member and is therefore destroyed first, while everything the callbacks touch still
        // exists.
        AppTerminationGate::Callbacks callbacks;
        callbacks.startClipboardFlush
            = [this](AppTerminationGate::FlushCompletion done) { flushes.push_back(std::move(done)); };
        callbacks.clipboardSaveMoving = [this] { return saveMoving; };
        callbacks.stopRecording = [this] { ++stops; };
        callbacks.cancelJobs = [this] { ++cancels; };
        callbacks.settleUnsavedDocuments = [this](std::function<void()> done) {
            ++questionsAsked;
            // Without an open question the completion runs before this callback returns, so the
            // gate also has to cope with an immediate answer.
            if (questionsOpen)
                questions.push_back(std::move(done));
            else
                done();
        };
        callbacks.scheduleAfter = [this](double seconds, std::function<void()> block) {
            scheduled.push_back({ now + seconds, std::move(block) });
        };
        callbacks.logFlushFailure = [this](const QString& error) { logged.push_back(error); };
        callbacks.reply = [this] { ++replies; };
        gate = std::make_unique<AppTerminationGate>(3.0, std::move(callbacks));
    }

    // The user answers every question about unsaved documents.
    void answerQuestions()
    {
        // The completions stay in the list, so a second call would run them again.
        for (const std::function<void()>& done : questions)
            done();
    }

    void advanceTo(double time)
    {
        // The clock moves first, so that a block which schedules another one counts its delay from
        // the new time.
        now = time;
        // Due blocks leave the list before the first one runs, because a block may schedule
        // another and so change the list during the loop. Such a new block waits for the next
        // advanceTo, even with a delay of zero.
        std::vector<Scheduled> due;
        std::erase_if(scheduled, [&](Scheduled& item) {
            if (item.at > time)
                return false;
            due.push_back(std::move(item));
            return true;
        });
        for (Scheduled& item : due)
            item.block();
    }
};

} // namespace

TEST(AppTerminationGate, RepliesOnceTheFlushCompletesWithoutARecording)
{
    GateFixture f;
    f.gate->requestTermination(Phase::idle);
    EXPECT_EQ(f.replies, 0);
    // A fatal check, because the next step indexes the first flush.
    ASSERT_EQ(f.flushes.size(), 1u);
    f.flushes[0](std::nullopt);
    EXPECT_EQ(f.replies, 1);
    f.advanceTo(5); // the fallback after the reply changes nothing
    EXPECT_EQ(f.replies, 1);
    EXPECT_EQ(f.stops, 0);
}

TEST(AppTerminationGate, AHangingFlushIsCutOffAfterThreeSecondsAndItsLateFailureIsNotLogged)
{
    GateFixture f;
    f.gate->requestTermination(Phase::idle);
    f.advanceTo(2.9);
    EXPECT_EQ(f.replies, 0);
    f.advanceTo(3.0);
    EXPECT_EQ(f.replies, 1);
    // The completion arrives after the reply: it must neither log its error nor reply a second
    // time.
    f.flushes[0](QStringLiteral("disk full"));
    EXPECT_TRUE(f.logged.empty());
    EXPECT_EQ(f.replies, 1);
}

TEST(AppTerminationGate, ASaveStillWritingIsWaitedForPastThreeSecondsUntilItEndsOrStops)
{
    struct Case {
        const char* name;
        bool flushCompletes; // the save ends; otherwise it stops moving, stuck
    };
    for (const Case c : { Case { "finished", true }, Case { "stuck", false } }) {
        GateFixture f;
        f.gate->requestTermination(Phase::idle);
        // Set after the request but before the limit, so the gate has to ask about the save when
        // the three seconds are up and not rely on its state at the request.
        f.saveMoving = true;
        // Time advances one recheck at a time, because a block scheduled during one advanceTo runs
        // at a later one at the earliest. A single jump to 10 would run just the first check.
        for (double time = 3.0; time <= 10.0; time += AppTerminationGate::movingSaveRecheckSeconds)
            f.advanceTo(time);
        EXPECT_EQ(f.replies, 0) << c.name;
        EXPECT_EQ(f.gate->pendingWork(), QStringList { "the clipboard history save" }) << c.name;
        f.saveMoving = false;
        if (c.flushCompletes) {
            f.flushes.front()(std::nullopt);
        } else {
            // One interval past the loop's end is enough for the last scheduled recheck to fall
            // due and find the save no longer moving.
            f.advanceTo(10.0 + AppTerminationGate::movingSaveRecheckSeconds);
        }
        EXPECT_EQ(f.replies, 1) << c.name;
        f.advanceTo(20.0);
        EXPECT_EQ(f.replies, 1) << c.name;
    }
}

TEST(AppTerminationGate, AFailedFlushIsLoggedAndStillQuits)
{
    GateFixture f;
    f.gate->requestTermination(Phase::idle);
    f.flushes[0](QStringLiteral("disk full"));
    EXPECT_EQ(f.logged, std::vector<QString> { QStringLiteral("disk full") });
    EXPECT_EQ(f.replies, 1);
}

TEST(AppTerminationGate, ARecordingIsStoppedAndWaitedForInEitherOrder)
{
    for (const bool recordingEndsFirst : { true, false }) {
        GateFixture f;
        f.gate->requestTermination(Phase::recording);
        EXPECT_EQ(f.stops, 1);
        if (recordingEndsFirst) {
            f.gate->recordingFinished();
            EXPECT_EQ(f.replies, 0);
            f.flushes[0](std::nullopt);
        } else {
            f.flushes[0](std::nullopt);
            EXPECT_EQ(f.replies, 0);
            f.gate->recordingFinished();
        }
        EXPECT_EQ(f.replies, 1) << recordingEndsFirst;
    }
}

TEST(AppTerminationGate, AStoppingRecordingIsNotAskedAgainButWaitedFor)
{
    GateFixture f;
    f.gate->requestTermination(Phase::stopping);
    EXPECT_EQ(f.stops, 0);
    f.flushes[0](std::nullopt);
    EXPECT_EQ(f.replies, 0);
    f.gate->recordingFinished();
    EXPECT_EQ(f.replies, 1);
}

TEST(AppTerminationGate, ARecordingAndItsExportAreWaitedForHoweverLongTheyTake)
{
    GateFixture f;
    f.gate->requestTermination(Phase::recording);
    f.flushes[0](std::nullopt);
    // With the flush already done, the recording alone holds the quit, and the three-second limit
    // must not apply to it.
    f.advanceTo(600);
    EXPECT_EQ(f.replies, 0);
    EXPECT_EQ(f.gate->pendingWork(), QStringList { QStringLiteral("the screen recording") });
    f.gate->recordingFinished();
    EXPECT_EQ(f.replies, 1);
    EXPECT_TRUE(f.gate->pendingWork().isEmpty());
}

TEST(AppTerminationGate, CancelsRunningJobsAndWaitsForTheAnswerAboutUnsavedDocuments)
{
    GateFixture f;
    f.questionsOpen = true;
    f.gate->requestTermination(Phase::idle);
    EXPECT_EQ(f.cancels, 1);
    ASSERT_EQ(f.questions.size(), 1u);
    f.flushes[0](std::nullopt);
    f.advanceTo(60); // an open question is never cut short
    EXPECT_EQ(f.replies, 0);
    f.answerQuestions();
    EXPECT_EQ(f.replies, 1);
}

TEST(AppTerminationGate, OnlyTheFirstRequestCountsAndARecordingEndBeforeAnyRequestIsIgnored)
{
    GateFixture f;
    f.gate->recordingFinished();
    EXPECT_FALSE(f.gate->terminationRequested());
    f.gate->requestTermination(Phase::recording);
    // The repeated request must not start a second flush, stop, cancel or question, so each count
    // below stays at 1.
    f.gate->requestTermination(Phase::recording);
    EXPECT_EQ(f.flushes.size(), 1u);
    EXPECT_EQ(f.stops, 1);
    EXPECT_EQ(f.cancels, 1);
    EXPECT_EQ(f.questionsAsked, 1);
}

TEST(AppTerminationGate, BlocksScheduledByAGateThatIsGoneDoNothing)
{
    GateFixture f;
    f.gate->requestTermination(Phase::idle);
    // The fixture still holds the scheduled blocks and the flush completion. Both run below after
    // the gate's destruction, so they must notice that it is gone and not touch it.
    f.gate.reset();
    f.advanceTo(3.0);
    f.flushes[0](std::nullopt);
    EXPECT_EQ(f.replies, 0);
}
