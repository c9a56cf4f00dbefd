/*
 * Moves to the other feed when an update cycle fails recoverably and has the check repeated
 * through the hooks. One flag, kept from that failure to the end of the next cycle, limits this to
 * a single retry.
 */
#include "core/windows/UpdateFeedCoordinator.h"

namespace quorvel {

UpdateFeedCoordinator::UpdateFeedCoordinator(UpdateFeedEndpoint preferredEndpoint, Hooks hooks)
    : m_activeEndpoint(preferredEndpoint)
    , m_preferredEndpoint(preferredEndpoint)
    , m_hooks(std::move(hooks))
{
}

void UpdateFeedCoordinator::didFinishUpdateCycle(
    UpdateCheckKind kind, const std::optional<UpdateCycleError>& error)
{
    // Success leaves the active feed alone, so a fallback that worked stays in use until
    // prepareUserInitiatedCheck.
    if (!error) {
        m_fallbackRetryScheduled = false;
        return;
    }
    const bool recoverable = UpdateFeedPolicy::isRecoverableFeedError(*error);
    if (!m_fallbackRetryScheduled && recoverable) {
        m_activeEndpoint = m_activeEndpoint == UpdateFeedEndpoint::global ? UpdateFeedEndpoint::mainland
                                                                          : UpdateFeedEndpoint::global;
        m_fallbackRetryScheduled = true;
        // The waiting work holds its own copy of startCheck, not a pointer to this object.
        m_hooks.schedule(
            fallbackRetryDelaySeconds, [startCheck = m_hooks.startCheck, kind] { startCheck(kind); });
        return;
    }
    if (m_fallbackRetryScheduled && recoverable && kind == UpdateCheckKind::userInitiated
        && m_hooks.presentFeedUnavailable)
        m_hooks.presentFeedUnavailable();
    // With the flag cleared, a later recoverable failure may switch feeds again.
    m_fallbackRetryScheduled = false;
}

void UpdateFeedCoordinator::prepareUserInitiatedCheck()
{
    m_activeEndpoint = m_preferredEndpoint;
    m_fallbackRetryScheduled = false;
}

} // namespace quorvel
