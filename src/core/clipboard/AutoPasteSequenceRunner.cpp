/*
 * Drives a paste run as a chain of callbacks: copyNext hands an entry to the copy-back, didCopy
 * waits for the pacing, and paste sends the keystroke, then leads back to copyNext after the fetch
 * and a pause. The state sits in one optional Run, whose presence means that a run is going on.
 * Late callbacks carry the run's id and are dropped once it no longer matches.
 */
#include "core/clipboard/AutoPasteSequenceRunner.h"

#include "core/clipboard/AutoPasteKeyPosting.h"
#include "core/clipboard/AutoPasteKeystrokePacing.h"

namespace quorvel {

AutoPasteSequenceRunner::AutoPasteSequenceRunner(
    AutoPasteKeyPosting& keyPoster, AutoPasteKeystrokePacing& pacing, AutoPasteSequenceScheduler scheduler)
    : m_keyPoster(keyPoster)
    , m_pacing(pacing)
    , m_scheduler(std::move(scheduler))
{
}

std::optional<QUuid> AutoPasteSequenceRunner::runID() const
{
    return m_run ? std::optional<QUuid>(m_run->id) : std::nullopt;
}

bool AutoPasteSequenceRunner::start(
    const ClipboardEntryList& entries, CopyBack copyBack, Completion completion)
{
    if (m_run || entries.isEmpty())
        return false;
    const QUuid id = QUuid::createUuid();
    m_run = Run { id, entries, std::move(copyBack), std::move(completion) };
    // The copy-back may answer at once with a failure, so the run can be over before true is
    // returned.
    copyNext(id);
    return true;
}

bool AutoPasteSequenceRunner::isCurrent(const QUuid& runID, qsizetype index) const
{
    // The index catches a second answer for the same entry: once paste has moved nextIndex from 0
    // to 1, a repeated completion for 0 is ignored.
    return m_run && m_run->id == runID && m_run->nextIndex == index;
}

void AutoPasteSequenceRunner::copyNext(const QUuid& runID)
{
    if (!m_run || m_run->id != runID || m_run->nextIndex < 0 || m_run->nextIndex >= m_run->entries.size())
        return;
    const qsizetype index = m_run->nextIndex;
    std::weak_ptr<bool> alive = m_alive;
    // Answers false once the run has ended, so that a copy still under way can learn it is no
    // longer wanted.
    auto shouldCommit = [this, alive, runID] { return !alive.expired() && m_run && m_run->id == runID; };
    auto completion = [this, alive, index, runID](ClipboardCopyBackResult result) {
        if (!alive.expired())
            didCopy(result, index, runID);
    };
    // Copied out: the copy-back may answer before it returns and end the run.
    const CopyBack copyBack = m_run->copyBack;
    copyBack(m_run->entries.at(index), shouldCommit, completion);
}

void AutoPasteSequenceRunner::didCopy(ClipboardCopyBackResult result, qsizetype index, const QUuid& runID)
{
    if (!isCurrent(runID, index))
        return;
    switch (result) {
    case ClipboardCopyBackResult::failed:
        finish(runID, outcome(AutoPasteSequenceFinish::Kind::failed));
        return;
    case ClipboardCopyBackResult::superseded:
        finish(runID, outcome(AutoPasteSequenceFinish::Kind::interrupted));
        return;
    case ClipboardCopyBackResult::success:
        break;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_pacing.whenReadyToPaste([this, alive, index, runID](bool ready) {
        if (alive.expired() || !isCurrent(runID, index))
            return;
        if (!ready) {
            finish(runID, outcome(AutoPasteSequenceFinish::Kind::interrupted));
            return;
        }
        paste(index, runID);
    });
}

void AutoPasteSequenceRunner::paste(qsizetype index, const QUuid& runID)
{
    m_keyPoster.postPasteKeystroke();
    ++m_run->pastedCount;
    m_run->nextIndex = index + 1;
    // The last entry ends the run without waiting for its fetch, as no further copy follows. With
    // three entries, the third paste sets nextIndex to 3 and reports 3 of 3.
    if (m_run->nextIndex >= m_run->entries.size()) {
        finish(runID, outcome(AutoPasteSequenceFinish::Kind::completed));
        return;
    }
    const double pause = m_run->entries.at(index).kind == ClipboardItemKind::image ? pauseAfterImageSeconds
                                                                                   : pauseAfterItemSeconds;
    std::weak_ptr<bool> alive = m_alive;
    // The pause counts from the fetch: a large image may take longer than the pause to ask for.
    m_pacing.whenPasteFetched([this, alive, pause, runID](bool) {
        if (alive.expired())
            return;
        m_scheduler.schedule(pause, [this, alive, runID] {
            if (!alive.expired())
                copyNext(runID);
        });
    });
}

void AutoPasteSequenceRunner::finish(const QUuid& runID, AutoPasteSequenceFinish result)
{
    if (!m_run || m_run->id != runID)
        return;
    // Taken out before the reset destroys the Run. The completion comes last, so it may start a
    // new run: the old one is gone, and cancel can no longer drop the new run's waits.
    const Completion completion = std::move(m_run->completion);
    m_run.reset();
    m_pacing.cancel();
    if (completion)
        completion(result);
}

// Needs a current run, as it reads m_run unchecked; callers build the result before finish resets
// it.
AutoPasteSequenceFinish AutoPasteSequenceRunner::outcome(AutoPasteSequenceFinish::Kind kind) const
{
    return { kind, m_run->pastedCount, static_cast<int>(m_run->entries.size()) };
}

} // namespace quorvel
