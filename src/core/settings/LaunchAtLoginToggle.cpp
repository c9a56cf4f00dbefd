/*
 * Drives the launch-at-login switch: it passes the user's wish to the service and publishes what
 * the service then reports as a Presentation. While a change is under way m_pending is set, which
 * locks the switch and turns further toggles away. Turning on registers and then polls through
 * reconcile until the status settles or the delays run out; turning off waits for the service's
 * completion. Both end in refresh, and the status read back, not the returned error, decides what
 * is shown.
 */
#include "core/settings/LaunchAtLoginToggle.h"

namespace quorvel {
namespace {

bool isUnregistered(LaunchAtLoginStatus status)
{
    return status == LaunchAtLoginStatus::notRegistered || status == LaunchAtLoginStatus::notFound;
}

} // namespace

// The service is held by reference and must outlive the toggle. The three functions are called
// without a check, so none may be empty; changed, by contrast, may be.
LaunchAtLoginToggle::LaunchAtLoginToggle(LaunchAtLoginServicing& service,
    std::function<bool()> contextIsValid, Scheduler schedule, std::function<void(const QString&)> log)
    : m_service(service)
    , m_contextIsValid(std::move(contextIsValid))
    , m_schedule(std::move(schedule))
    , m_log(std::move(log))
{
}

// Completions and scheduled checks can come after the toggle is gone; they look at this flag
// before touching it.
LaunchAtLoginToggle::~LaunchAtLoginToggle()
{
    *m_alive = false;
}

L10nKey LaunchAtLoginToggle::statusText(LaunchAtLoginStatus status)
{
    switch (status) {
    case LaunchAtLoginStatus::enabled:
        return L10nKey::settingsLoginItemRegistered;
    case LaunchAtLoginStatus::requiresApproval:
        return L10nKey::settingsLoginItemAwaitingApproval;
    case LaunchAtLoginStatus::unknown:
        return L10nKey::settingsLoginItemUnknown;
    case LaunchAtLoginStatus::notRegistered:
    case LaunchAtLoginStatus::notFound:
        break;
    }
    return L10nKey::settingsLoginItemNotRegistered;
}

// An unknown status counts as a failure too, since nothing confirms the registration.
std::optional<L10nKey> LaunchAtLoginToggle::failedRegistrationText(LaunchAtLoginStatus status)
{
    if (status == LaunchAtLoginStatus::enabled || status == LaunchAtLoginStatus::requiresApproval)
        return std::nullopt;
    return L10nKey::settingsLoginItemRegisterFailed;
}

void LaunchAtLoginToggle::refresh(std::optional<L10nKey> messageKey)
{
    const LaunchAtLoginStatus status = m_service.status();
    Presentation next;
    next.checked = status == LaunchAtLoginStatus::enabled || status == LaunchAtLoginStatus::requiresApproval;
    next.enabled = !m_pending && status != LaunchAtLoginStatus::unknown;
    next.settingsButtonVisible = !m_pending
        && (status == LaunchAtLoginStatus::requiresApproval || status == LaunchAtLoginStatus::unknown);
    next.settingsButtonEnabled = !m_pending;
    // The working text wins over a message while a change is pending.
    next.statusKey = m_pending ? L10nKey::settingsLoginItemWorking : messageKey.value_or(statusText(status));
    m_presentation = next;
    if (changed)
        changed();
}

void LaunchAtLoginToggle::toggle(bool wanted)
{
    // The wish is dropped, but the refresh puts the switch back to the real status.
    if (m_pending) {
        refresh();
        return;
    }
    if (!m_contextIsValid()) {
        refresh(L10nKey::settingsLoginItemBundleRequired);
        return;
    }
    const LaunchAtLoginStatus status = m_service.status();
    if (wanted) {
        if (isUnregistered(status)) {
            m_pending = true;
            refresh();
            // An error is only logged here; reconcile judges the outcome from the status.
            if (const std::optional<QString> error = m_service.registerItem())
                m_log(QStringLiteral("Quorvel launch-at-login register failed (%1)").arg(*error));
            reconcile(0);
        } else if (status == LaunchAtLoginStatus::requiresApproval) {
            refresh();
            m_service.openLoginItemSettings();
        } else {
            refresh();
        }
        return;
    }
    if (isUnregistered(status) || status == LaunchAtLoginStatus::unknown) {
        refresh();
        return;
    }
    // Set before the call, because the completion may run before unregisterItem returns and clears
    // it.
    m_pending = true;
    refresh();
    m_service.unregisterItem(
        [this, alive = std::weak_ptr<bool>(m_alive)](const std::optional<QString>& error) {
            const std::shared_ptr<bool> live = alive.lock();
            if (!live || !*live)
                return;
            if (error)
                m_log(QStringLiteral("Quorvel launch-at-login unregister failed (%1)").arg(*error));
            m_pending = false;
            if (isUnregistered(m_service.status()))
                refresh();
            else
                refresh(L10nKey::settingsLoginItemUnregisterFailed);
        });
}

// Checks at once and then once after each delay, so n delays give at most n + 1 checks. m_pending
// stays set during the waits.
void LaunchAtLoginToggle::reconcile(int attempt)
{
    const LaunchAtLoginStatus status = m_service.status();
    const bool unsettled = isUnregistered(status) || status == LaunchAtLoginStatus::unknown;
    if (unsettled && attempt < static_cast<int>(reconcileDelays.size())) {
        m_schedule(reconcileDelays[static_cast<std::size_t>(attempt)],
            [this, attempt, alive = std::weak_ptr<bool>(m_alive)] {
                const std::shared_ptr<bool> live = alive.lock();
                if (live && *live)
                    reconcile(attempt + 1);
            });
        return;
    }
    // Cleared before refresh, which would otherwise show the working text and keep the switch
    // locked.
    m_pending = false;
    const LaunchAtLoginStatus settled = m_service.status();
    refresh(failedRegistrationText(settled));
    if (settled == LaunchAtLoginStatus::requiresApproval)
        m_service.openLoginItemSettings();
}

} // namespace quorvel
