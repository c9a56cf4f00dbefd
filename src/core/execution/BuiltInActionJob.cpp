/*
 * Runs one built-in action across two threads. run() stages the clipboard and either goes straight
 * to work() or waits for a screen selection; work() posts the slow part to the background queue,
 * and deliver() takes the outcome back to the job and applies the staged clipboard. Until then the
 * runner sees only the staged copy, so its reads and writes never touch the desktop's clipboard
 * from the worker.
 */
#include "core/execution/BuiltInActionJob.h"

#include "core/execution/ActionRegistryError.h"
#include "core/execution/BuiltInActionRunner.h"
#include "core/foundation/SerialQueue.h"

namespace quorvel {

BuiltInActionJob::BuiltInActionJob(ActionRegistry registry, QString builtInID)
    : m_registry(std::move(registry))
    , m_id(std::move(builtInID))
{
}

BuiltInActionJob::~BuiltInActionJob() = default;

void BuiltInActionJob::run()
{
    // Must come before work(), which hands this object to the worker, and deliver(), which applies
    // it.
    m_clipboard
        = std::make_shared<StagedClipboard>(*m_registry.clipboard, BuiltInActionRunner::clipboardReads(m_id));
    const std::optional<ScreenCaptureRequest> request = BuiltInActionRunner(m_registry).captureRequest(m_id);
    // No request means the id is not a screenshot, so there is nothing to select.
    if (!request) {
        work(std::nullopt);
        return;
    }
    m_selection = m_registry.screenCapturer->select(*request);
    // The signals are connected before start(), so a selection that ends inside that call is still
    // heard.
    connect(m_selection.get(), &ScreenCaptureSelection::selected, this,
        [this](const ScreenCaptureSelected& selected) { work(selected); });
    connect(m_selection.get(), &ScreenCaptureSelection::cancelled, this, [this] { cancel(); });
    connect(m_selection.get(), &ScreenCaptureSelection::failed, this,
        [this](const ActionFailure& failure) { finish(failure); });
    m_selection->start();
}

void BuiltInActionJob::stop()
{
    // Null for a built-in without a selection, and before one has been made.
    if (m_selection)
        m_selection->cancel();
    // A worker cannot be interrupted; what it still delivers comes to a finished job, which drops
    // it.
}

void BuiltInActionJob::work(std::optional<ScreenCaptureSelected> selected)
{
    // The worker shares the services, never the desktop's clipboard.
    ActionRegistry registry = m_registry;
    registry.clipboard = m_clipboard;
    // The job's own copy keeps the queue alive; the worker's must not, or the last reference
    // could end on the queue's own thread, which would wait for itself.
    registry.backgroundQueue.reset();
    // The task holds its inputs by value and does not capture the job, so it can run on after the
    // job is gone.
    auto task
        = [registry = std::move(registry), id = m_id, selected = std::move(selected)]() -> ActionOutcome {
        try {
            const BuiltInActionRunner runner(registry);
            if (selected)
                return ActionOutcome(runner.finishCapture(id, registry.screenCapturer->render(*selected)));
            return ActionOutcome(runner.run(id));
        } catch (...) {
            // A thrown error is turned into an outcome here, so failures reach deliver() the same
            // way as results.
            return ActionOutcome(ActionFailure::fromCurrentException());
        }
    };
    m_registry.backgroundQueue->post<ActionOutcome>(
        std::move(task), this, [this](ActionOutcome outcome) { deliver(std::move(outcome)); });
}

void BuiltInActionJob::deliver(ActionOutcome outcome)
{
    if (isFinished())
        return;
    // A failed run skips apply(), so whatever it staged before failing never reaches the desktop.
    if (outcome.succeeded()) {
        // The runner's success only covers the staged write. The real write happens here and can
        // still change the outcome to a different result or an error.
        switch (m_clipboard->apply(*m_registry.clipboard)) {
        case StagedClipboard::Applied::keptForNewerContent:
            outcome = BuiltInActionRunner::translationKeptForNewerContent(*outcome.result());
            break;
        case StagedClipboard::Applied::failed:
            outcome = ActionFailure(ActionRegistryError::withReason(
                ActionRegistryError::Case::screenCaptureFailed, L10nKey::actionErrorNoImageCaptured));
            break;
        case StagedClipboard::Applied::textNotTaken:
            outcome = ActionFailure(ActionRegistryError(ActionRegistryError::Case::clipboardNotUpdated));
            break;
        case StagedClipboard::Applied::nothingStaged:
        case StagedClipboard::Applied::written:
            break;
        }
    }
    finish(std::move(outcome));
}

} // namespace quorvel
