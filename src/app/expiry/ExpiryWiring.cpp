#include "expiry/ExpiryWiring.h"

#include "environment/AppServices.h"
#include "expiry/ExpiryCalendar.h"
#include "expiry/ExpiryList.h"
#include "expiry/ExpiryStore.h"
#include "windows/PanelWindow.h"

#include <QDateTime>

#include <chrono>

namespace quorvel {
namespace {
constexpr std::chrono::seconds expiryBadgeInterval{1800};
constexpr qint64 expiryAttentionDays = 7;
} // namespace

ExpiryWiring::ExpiryWiring(AppServices& services)
    : m_services(services)
{
    m_badgeTimer.setInterval(expiryBadgeInterval);
    connect(&m_badgeTimer, &QTimer::timeout, this, &ExpiryWiring::refreshBadge);
}

ExpiryWiring::~ExpiryWiring() = default;

ExpiryStore& ExpiryWiring::store()
{
    if (!m_store)
        m_store = std::make_unique<ExpiryStore>(m_services.dataFolder());
    return *m_store;
}

void ExpiryWiring::startBadgeMonitoring()
{
    refreshBadge();
    m_badgeTimer.start();
}

void ExpiryWiring::refreshBadge()
{
    const ExpiryAttentionSummary summary = ExpiryList::attentionSummary(
        store().load(), QDateTime::currentDateTime(), expiryAttentionDays, ExpiryCalendar::current());
    m_services.panel().setExpiryAttentionSummary(summary);
    emit badgeCountChanged(static_cast<int>(summary.totalCount()));
}

} // namespace quorvel
