// The expiry tracker: the tray badge cycle. Notification click routing and the reminder
// scheduler plug in at their steps.
#include "environment/AppEnvironment.h"

#include "expiry/ExpiryCalendar.h"
#include "expiry/ExpiryList.h"
#include "expiry/ExpiryStore.h"

#include <QDateTime>

#include <chrono>

namespace quorvel {

namespace {
constexpr std::chrono::seconds expiryBadgeInterval { 1800 };
constexpr qint64 expiryAttentionDays = 7;
} // namespace

void AppEnvironment::wireExpiryNotifications() { }

void AppEnvironment::startExpiryNotificationRouting() { }

ExpiryStore& AppEnvironment::expiryStore()
{
    // The file lives beside the bindings; without a store, in the temporary folder.
    if (!m_expiryStore)
        m_expiryStore = std::make_unique<ExpiryStore>(dataFolder());
    return *m_expiryStore;
}

void AppEnvironment::startExpiryBadgeMonitoring()
{
    refreshExpiryBadge();
    // Calling again replaces the cycle rather than adding a second one.
    m_expiryBadgeTimer.disconnect();
    m_expiryBadgeTimer.setInterval(expiryBadgeInterval);
    connect(&m_expiryBadgeTimer, &QTimer::timeout, this, &AppEnvironment::refreshExpiryBadge);
    m_expiryBadgeTimer.start();
}

void AppEnvironment::refreshExpiryBadge()
{
    const ExpiryAttentionSummary summary = ExpiryList::attentionSummary(
        expiryStore().load(), QDateTime::currentDateTime(), expiryAttentionDays, ExpiryCalendar::current());
    m_panel->setExpiryAttentionSummary(summary);
    if (onExpiryBadgeChanged)
        onExpiryBadgeChanged(static_cast<int>(summary.totalCount()));
}

} // namespace quorvel
