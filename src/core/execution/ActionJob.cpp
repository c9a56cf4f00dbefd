/*
 * Lets run() begin at most once and lets a single outcome through, whether it comes from run(), an
 * exception or cancel().
 */
#include "core/execution/ActionJob.h"

#include "core/execution/ActionRegistryError.h"

namespace quorvel {

ActionJob::ActionJob(QObject* parent)
    : QObject(parent)
{
}

ActionJob::~ActionJob() = default;

void ActionJob::start()
{
    if (m_started || m_finishing)
        return;
    m_started = true;
    try {
        run();
    } catch (...) {
        finish(ActionFailure::fromCurrentException());
    }
}

void ActionJob::cancel()
{
    if (m_finishing)
        return;
    stop();
    finish(ActionFailure(ActionRegistryError(ActionRegistryError::Case::screenCaptureCancelled)));
}

void ActionJob::finish(ActionOutcome outcome)
{
    if (m_finishing)
        return;
    m_finishing = true;
    // Queued so that finished() comes from the event loop; with this as context, destroying the
    // job first drops the call.
    QMetaObject::invokeMethod(
        this, [this, outcome = std::move(outcome)] { emit finished(outcome); }, Qt::QueuedConnection);
}

} // namespace quorvel
