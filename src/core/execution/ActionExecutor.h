#pragma once

#include "core/actions/ActionBinding.h"
#include "core/execution/ActionExecutorAppKitBoundary.h"
#include "core/execution/ActionOutcome.h"
#include "core/execution/ActionRegistry.h"
#include "core/foundation/SerialQueue.h"

#include <QObject>

#include <functional>
#include <memory>

namespace quorvel {

// The one way bindings are run. Ordinary bindings run at once on the caller's thread; long-running
// built-ins (recognition, translation, scanning, screenshots) run one at a time on the queue
// "com.quorvel.actions", with the clipboard handed over by the boundary around them. It shows
// nothing itself: callers present progress and results. Main thread only.
class ActionExecutor {
public:
    using StartCallback = std::function<void()>;
    using Completion = std::function<void(const ActionOutcome&)>;

    static inline const QString queueLabel = QStringLiteral("com.quorvel.actions");

    // The boundary is held weakly: once it is gone runs simply skip the clipboard hand-over.
    ActionExecutor(ActionRegistry registry, std::weak_ptr<ActionExecutorAppKitBoundary> appKitBoundary);
    // Waits for a run in progress to finish; its completion is then not delivered.
    ~ActionExecutor();
    ActionExecutor(const ActionExecutor&) = delete;
    ActionExecutor& operator=(const ActionExecutor&) = delete;

    // False, with neither callback ever called, when a long-running built-in is refused because
    // another still runs. Otherwise true and `completion` is called exactly once: before this
    // returns for a run done at once (`onStart` is then not called), or later on the main thread
    // for a queued one, whose `onStart` is called before this returns.
    bool execute(const ActionBinding& binding, StartCallback onStart, Completion completion);

    bool isRunningLongAction() const { return m_isRunningLongAction; }

private:
    static ActionOutcome runCaught(const ActionRegistry& registry, const ActionBinding& binding);

    ActionRegistry m_registry;
    std::weak_ptr<ActionExecutorAppKitBoundary> m_appKitBoundary;
    bool m_isRunningLongAction = false;
    QObject m_deliveryContext; // queued results come back on its (the main) thread
    SerialQueue m_queue { queueLabel }; // last: destroyed, and so joined, first
};

} // namespace quorvel
