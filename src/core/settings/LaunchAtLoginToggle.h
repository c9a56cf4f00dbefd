#pragma once

#include "core/l10n/L10nKey.h"
#include "core/settings/LaunchAtLoginServicing.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

// The launch-at-login row's behaviour: what a click asks of the service, how a registration is
// looked at again until it settles, and what the checkbox, the settings button and the status
// line show. The row draws `presentation()` whenever `changed` is called. Main thread.
class LaunchAtLoginToggle {
public:
    // Runs `work` once after `seconds` on the main thread; the work must not outlive the toggle.
    using Scheduler = std::function<void(double seconds, std::function<void()> work)>;

    struct Presentation {
        bool checked = false;
        bool enabled = false;
        bool settingsButtonVisible = false;
        bool settingsButtonEnabled = false;
        L10nKey statusKey = L10nKey::settingsLoginItemNotRegistered;
    };

    // The waits before the second, third and fourth look after a registration.
    static constexpr std::array<double, 3> reconcileDelays { 0.1, 0.35, 1.0 };

    LaunchAtLoginToggle(LaunchAtLoginServicing& service, std::function<bool()> contextIsValid,
        Scheduler schedule, std::function<void(const QString& line)> log);
    ~LaunchAtLoginToggle();

    std::function<void()> changed;

    const Presentation& presentation() const { return m_presentation; }
    bool operationPending() const { return m_pending; }

    // Reads the status again; `messageKey` replaces the status's own text.
    void refresh(std::optional<L10nKey> messageKey = std::nullopt);
    // The user ticked (`wanted` true) or unticked the checkbox.
    void toggle(bool wanted);
    void openLoginItemSettings() { m_service.openLoginItemSettings(); }

    static L10nKey statusText(LaunchAtLoginStatus status);
    static std::optional<L10nKey> failedRegistrationText(LaunchAtLoginStatus status);

private:
    void reconcile(int attempt);

    LaunchAtLoginServicing& m_service;
    std::function<bool()> m_contextIsValid;
    Scheduler m_schedule;
    std::function<void(const QString&)> m_log;
    Presentation m_presentation;
    bool m_pending = false;
    // Delayed looks check it, so that none runs after the toggle is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quorvel
