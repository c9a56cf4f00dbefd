#pragma once

#include "core/clipboard/AutoPasteSequenceFinish.h"
#include "core/clipboard/AutoPasteSequenceScheduler.h"
#include "core/clipboard/ClipboardCopyBack.h"
#include "core/clipboard/ClipboardEntry.h"

#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class AutoPasteKeyPosting;
class AutoPasteKeystrokePacing;

// Pastes several entries one after another into the active target: puts one entry on the
// clipboard, sends one paste keystroke, waits until the target fetched it and a short pause has
// passed, then goes on with the next. It knows nothing of windows or texts; the pacing says
// whether a keystroke may go out. One run at a time. Main thread; late answers are recognised
// by the run's id and index.
class AutoPasteSequenceRunner {
public:
    using CopyBack = std::function<void(const ClipboardEntry& entry,
        ClipboardCopyBack::ShouldCommit shouldCommit, ClipboardCopyBack::Completion completion)>;
    using Completion = std::function<void(AutoPasteSequenceFinish)>;

    // The target gets this long to read a text or file list, and longer for an image, after it
    // fetched the data and before the clipboard is replaced.
    static constexpr double pauseAfterItemSeconds = 0.15;
    static constexpr double pauseAfterImageSeconds = 0.4;

    AutoPasteSequenceRunner(AutoPasteKeyPosting& keyPoster, AutoPasteKeystrokePacing& pacing,
        AutoPasteSequenceScheduler scheduler);

    // False when a run exists or there is nothing to paste; true once the first copy started.
    bool start(const ClipboardEntryList& entries, CopyBack copyBack, Completion completion);
    // Ends the run with `result` when `runID` is the current run.
    void finish(const QUuid& runID, AutoPasteSequenceFinish result);
    bool isRunning() const { return m_run.has_value(); }
    std::optional<QUuid> runID() const;
    int pastedCount() const { return m_run ? m_run->pastedCount : 0; }
    int total() const { return m_run ? static_cast<int>(m_run->entries.size()) : 0; }

private:
    struct Run {
        QUuid id;
        ClipboardEntryList entries;
        CopyBack copyBack;
        Completion completion;
        qsizetype nextIndex = 0;
        int pastedCount = 0;
    };

    void copyNext(const QUuid& runID);
    void didCopy(ClipboardCopyBackResult result, qsizetype index, const QUuid& runID);
    void paste(qsizetype index, const QUuid& runID);
    bool isCurrent(const QUuid& runID, qsizetype index) const;
    AutoPasteSequenceFinish outcome(AutoPasteSequenceFinish::Kind kind) const;

    AutoPasteKeyPosting& m_keyPoster;
    AutoPasteKeystrokePacing& m_pacing;
    AutoPasteSequenceScheduler m_scheduler;
    std::optional<Run> m_run;
    // Scheduled work and copy completions hold it weakly, so that none reaches a runner that is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quorvel
