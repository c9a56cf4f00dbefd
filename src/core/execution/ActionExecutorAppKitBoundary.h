#pragma once

#include "core/actions/ActionBinding.h"
#include "core/execution/ActionOutcome.h"

namespace quorvel {

// Hands main-thread state to and from a background run: the clipboard adapter snapshots before
// the run and applies staged writes after it. Both calls come on the main thread only.
class ActionExecutorAppKitBoundary {
public:
    virtual ~ActionExecutorAppKitBoundary() = default;

    virtual void prepareForBackgroundExecution(const ActionBinding& binding) = 0;
    // Applies what the run staged; returns the outcome to deliver, possibly changed.
    virtual ActionOutcome finishBackgroundExecution(const ActionBinding& binding, ActionOutcome outcome) = 0;

protected:
    ActionExecutorAppKitBoundary() = default;
    ActionExecutorAppKitBoundary(const ActionExecutorAppKitBoundary&) = default;
    ActionExecutorAppKitBoundary& operator=(const ActionExecutorAppKitBoundary&) = default;
};

} // namespace quorvel
