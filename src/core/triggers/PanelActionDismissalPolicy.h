#pragma once

#include "core/actions/ActionBinding.h"
#include "core/triggers/PanelActionDismissalTiming.h"
#include "core/triggers/PanelActionSource.h"

#include <functional>

namespace quorvel {

// When the panel goes away around a run, shared by the panel and by runs started outside it.
namespace PanelActionDismissalPolicy {

// Application-window built-ins hide the panel first so their window gets the focus; long-running
// built-ins hide it once accepted; everything else hides after success from the panel and at
// once from outside it.
PanelActionDismissalTiming timing(const ActionBinding& binding, PanelActionSource source);

// `execute` receives the on-start callback to hand to the executor and answers whether the run
// started; that answer is returned unchanged. Only onExecutorStart makes the on-start callback
// dismiss the panel. `dismissPanel` is kept by the callback, beyond this call.
bool startExecution(PanelActionDismissalTiming timing, std::function<void()> dismissPanel,
    const std::function<bool(std::function<void()> onStart)>& execute);

} // namespace PanelActionDismissalPolicy

} // namespace quorvel
