#include "core/execution/ActionExecutor.h"

namespace quorvel {

ActionExecutor::ActionExecutor(
    ActionRegistry registry, std::weak_ptr<ActionExecutorAppKitBoundary> appKitBoundary)
    : m_registry(std::move(registry))
    , m_appKitBoundary(std::move(appKitBoundary))
{
}

ActionExecutor::~ActionExecutor() = default;

ActionOutcome ActionExecutor::runCaught(const ActionRegistry& registry, const ActionBinding& binding)
{
    try {
        return registry.execute(binding);
    } catch (...) {
        return ActionFailure::fromCurrentException();
    }
}

bool ActionExecutor::execute(const ActionBinding& binding, StartCallback onStart, Completion completion)
{
    if (!completion)
        completion = [](const ActionOutcome&) {};
    if (!ActionRegistry::isLongRunningBuiltInAction(binding)) {
        completion(runCaught(m_registry, binding));
        return true;
    }
    // Nothing waits behind a long run: a second one is refused outright.
    if (m_isRunningLongAction)
        return false;
    m_isRunningLongAction = true;
    if (onStart)
        onStart();
    if (const std::shared_ptr<ActionExecutorAppKitBoundary> boundary = m_appKitBoundary.lock())
        boundary->prepareForBackgroundExecution(binding);

    // The job takes its own copy of the registry: it shares only the service objects.
    m_queue.post<ActionOutcome>([registry = m_registry, binding] { return runCaught(registry, binding); },
        &m_deliveryContext,
        [this, binding, completion = std::move(completion)](ActionOutcome outcome) {
            if (const std::shared_ptr<ActionExecutorAppKitBoundary> boundary = m_appKitBoundary.lock())
                outcome = boundary->finishBackgroundExecution(binding, std::move(outcome));
            m_isRunningLongAction = false;
            completion(outcome);
        });
    return true;
}

} // namespace quorvel
