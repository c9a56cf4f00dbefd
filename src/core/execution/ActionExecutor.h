#pragma once

#include "core/actions/ActionBinding.h"
#include "core/execution/ActionJob.h"
#include "core/execution/ActionOutcome.h"
#include "core/execution/ActionRegistry.h"

#include <functional>
#include <memory>

namespace quorvel {

// The one way bindings are run. Ordinary bindings run at once; a long-running built-in
// (recognition, translation, scanning, screenshots) runs as a job, one at a time, waiting on the
// user and its workers by signals. It shows nothing itself: callers present progress and
// results. Main thread only.
class ActionExecutor {
public:
    using StartCallback = std::function<void()>;
    using Completion = std::function<void(const ActionOutcome&)>;

    explicit ActionExecutor(ActionRegistry registry);
    // A job still running is let go; its completion is then not delivered.
    ~ActionExecutor();
    ActionExecutor(const ActionExecutor&) = delete;
    ActionExecutor& operator=(const ActionExecutor&) = delete;

    // False, with neither callback ever called, when a long-running built-in is refused because
    // another still runs. Otherwise true and `completion` is called exactly once: before this
    // returns for a run done at once (`onStart` is then not called), or later from the event
    // loop for a job, whose `onStart` is called before this returns.
    bool execute(const ActionBinding& binding, StartCallback onStart, Completion completion);
    // Ends the running job as cancelled at once; what its worker still delivers is dropped.
    void cancelRunningJob();

    bool isRunningLongAction() const { return m_job != nullptr; }

private:
    ActionRegistry m_registry;
    std::unique_ptr<ActionJob> m_job;
};

} // namespace quorvel
