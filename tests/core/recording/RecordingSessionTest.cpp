/*
 * Walks RecordingSession through idle, recording and stopping, and checks which calls each phase
 * refuses. A refused call returns an error and leaves the phase as it was, while finish leads back
 * to idle from all three. RecordingPauseLedger is checked apart from the session, as the count of
 * seconds that leaves pauses out.
 */
#include "core/recording/RecordingSession.h"
#include "core/recording/RecordingPauseLedger.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Phase = RecordingState::Phase;

namespace {

const QDateTime start = QDateTime::fromSecsSinceEpoch(1'772'719'629, Qt::UTC);

// Reaches the phase through the real calls, since stopping is entered from recording:
// beginStopping on an idle session is refused.
RecordingSession inPhase(Phase phase)
{
    RecordingSession session;
    if (phase != Phase::idle)
        session.start(RecordingTarget::fullDisplay(), start);
    if (phase == Phase::stopping)
        session.beginStopping();
    return session;
}

} // namespace

TEST(RecordingSession, TransitionsFromEveryPhase)
{
    struct Case {
        Phase from;
        std::optional<RecordingTransitionError> startError;
        std::optional<RecordingTransitionError> stopError;
    };
    const Case cases[] = {
        { Phase::idle, std::nullopt, RecordingTransitionError::notRecording },
        { Phase::recording, RecordingTransitionError::alreadyRecording, std::nullopt },
        { Phase::stopping, RecordingTransitionError::alreadyRecording,
            RecordingTransitionError::notRecording },
    };
    for (const Case& c : cases) {
        // Each of the three calls gets a fresh session, because the one before may have changed
        // the phase.
        RecordingSession starting = inPhase(c.from);
        EXPECT_EQ(starting.start(RecordingTarget::fullDisplay(), start.addSecs(5)), c.startError);
        EXPECT_EQ(starting.state().phase, c.startError ? c.from : Phase::recording);

        RecordingSession stopping = inPhase(c.from);
        EXPECT_EQ(stopping.beginStopping(), c.stopError);
        EXPECT_EQ(stopping.state().phase, c.stopError ? c.from : Phase::stopping);

        RecordingSession finishing = inPhase(c.from);
        finishing.finish();
        EXPECT_EQ(finishing.state(), RecordingState::idle());
    }
}

TEST(RecordingSession, StoppingDropsTheStartAndTarget)
{
    RecordingSession session;
    session.start(RecordingTarget::forRegion(ScreenCaptureRegion::make(1, 2, 30, 40, 1)), start);
    EXPECT_TRUE(session.isRecording());
    session.beginStopping();
    EXPECT_EQ(session.state(), RecordingState::stopping());
    EXPECT_FALSE(session.isRecording());
}

TEST(RecordingSession, ElapsedOnlyWhileRecordingAndUnclamped)
{
    RecordingSession session = inPhase(Phase::recording);
    EXPECT_EQ(session.elapsed(start.addSecs(90)), 90.0);
    // A clock set back gives a negative time here, while the ledger below answers 0 for a moment
    // before the start.
    EXPECT_EQ(session.elapsed(start.addSecs(-3)), -3.0);
    EXPECT_EQ(inPhase(Phase::stopping).elapsed(start.addSecs(90)), std::nullopt);
    EXPECT_EQ(inPhase(Phase::idle).elapsed(start), std::nullopt);
}

TEST(RecordingPauseLedger, PausedTimeIsLeftOutAndStandsStill)
{
    RecordingPauseLedger ledger;
    ledger.pause(start.addSecs(20));
    EXPECT_EQ(ledger.recordedSeconds(start, start.addSecs(45)), 20.0);
    ledger.resume(start.addSecs(50));
    // The pause from 20 to 50 takes 30 s off the 90, which leaves 60.
    EXPECT_EQ(ledger.recordedSeconds(start, start.addSecs(90)), 60.0);
    EXPECT_EQ(ledger.recordedSeconds(start, start.addSecs(-10)), 0.0);
}
