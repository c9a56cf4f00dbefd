/*
 * Picks the moment of hiding from the binding and its source, and ties that moment to the start of
 * the run.
 */
#include "core/triggers/PanelActionDismissalPolicy.h"

#include "core/actions/BuiltInActions.h"

namespace quorvel::PanelActionDismissalPolicy {

PanelActionDismissalTiming timing(const ActionBinding& binding, PanelActionSource source)
{
    if (binding.kind == ActionBindingKind::builtInAction) {
        if (const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(binding.target)) {
            // Tested before isLongRunning, so a built-in that is both hides the panel before it
            // runs.
            if (descriptor->kind == BuiltInActionKind::appWindow)
                return PanelActionDismissalTiming::beforeExecution;
            if (descriptor->isLongRunning)
                return PanelActionDismissalTiming::onExecutorStart;
        }
    }
    // Built-ins without a descriptor end up here too.
    return source == PanelActionSource::panel ? PanelActionDismissalTiming::onSuccess
                                              : PanelActionDismissalTiming::beforeExecution;
}

bool startExecution(PanelActionDismissalTiming timing, std::function<void()> dismissPanel,
    const std::function<bool(std::function<void()> onStart)>& execute)
{
    // The callback does nothing but is not empty, so the executor can call it without a check.
    if (timing != PanelActionDismissalTiming::onExecutorStart)
        return execute([] {});
    return execute([dismissPanel = std::move(dismissPanel)] {
        if (dismissPanel)
            dismissPanel();
    });
}

} // namespace quorvel::PanelActionDismissalPolicy
