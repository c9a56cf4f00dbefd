#include "core/execution/ActionExecutor.h"

namespace quorvel {

ActionExecutor::ActionExecutor(ActionRegistry registry)
    : m_registry(std::move(registry))
{
}

ActionExecutor::~ActionExecutor() = default;

bool ActionExecutor::execute(const ActionBinding& binding, StartCallback onStart, Completion completion)
{
    if (!completion)
        completion = [](const ActionOutcome&) {};
    // Nothing waits behind a long run: a second one is refused outright.
    if (m_job && ActionRegistry::isLongRunningBuiltInAction(binding))
        return false;
    std::variant<ActionOutcome, std::unique_ptr<ActionJob>> run = m_registry.run(binding);
    if (const ActionOutcome* outcome = std::get_if<ActionOutcome>(&run)) {
        completion(*outcome);
        return true;
    }
    m_job = std::move(std::get<std::unique_ptr<ActionJob>>(run));
    ActionJob* job = m_job.get();
    QObject::connect(job, &ActionJob::finished, job, [this, job, completion](const ActionOutcome& outcome) {
        // Let go before the completion, which may start the next long action.
        if (m_job.get() == job)
            m_job.release()->deleteLater();
        completion(outcome);
    });
    if (onStart)
        onStart();
    job->start();
    return true;
}

void ActionExecutor::cancelRunningJob()
{
    if (m_job)
        m_job->cancel();
}

} // namespace quorvel
