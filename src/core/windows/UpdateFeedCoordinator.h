#pragma once

#include "core/windows/UpdateFeedPolicy.h"

#include <functional>
#include <optional>

namespace quorvel {

// Which feed the updater reads, and the one fallback per cycle: a cycle that ends with a
// recoverable error switches to the other feed and repeats the same kind of check half a second
// later; a user's check that fails on both feeds shows the feed-unavailable alert once. The shell
// resets the feed before each user's check. Main thread.
class UpdateFeedCoordinator {
public:
    static constexpr double fallbackRetryDelaySeconds = 0.5;

    struct Hooks {
        // Runs `work` once after `seconds`.
        std::function<void(double seconds, std::function<void()> work)> schedule;
        // Starts a check of that kind on the updater.
        std::function<void(UpdateCheckKind)> startCheck;
        std::function<void()> presentFeedUnavailable;
    };

    UpdateFeedCoordinator(UpdateFeedEndpoint preferredEndpoint, Hooks hooks);

    UpdateFeedEndpoint activeEndpoint() const { return m_activeEndpoint; }
    UpdateFeedEndpoint preferredEndpoint() const { return m_preferredEndpoint; }
    bool fallbackRetryScheduled() const { return m_fallbackRetryScheduled; }

    // The updater's questions.
    QString feedURLString() const { return UpdateFeedPolicy::feedURL(m_activeEndpoint); }
    bool shouldDownloadReleaseNotes() const { return m_activeEndpoint == UpdateFeedEndpoint::global; }
    void didFinishUpdateCycle(UpdateCheckKind kind, const std::optional<UpdateCycleError>& error);

    // Before a check the user asked for: back to the preferred feed, no fallback pending.
    void prepareUserInitiatedCheck();

private:
    UpdateFeedEndpoint m_activeEndpoint;
    const UpdateFeedEndpoint m_preferredEndpoint;
    Hooks m_hooks;
    bool m_fallbackRetryScheduled = false;
};

} // namespace quorvel
