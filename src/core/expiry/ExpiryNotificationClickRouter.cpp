#include "core/expiry/ExpiryNotificationClickRouter.h"

#include "core/expiry/ExpiryReminderPlan.h"

namespace quorvel {

ExpiryNotificationClickRouter::ExpiryNotificationClickRouter(QObject* parent)
    : QObject(parent)
{
}

bool ExpiryNotificationClickRouter::handleResponse(const QString& identifier, const QString& actionIdentifier)
{
    if (!identifier.startsWith(ExpiryReminderPlan::identifierPrefix)
        || actionIdentifier != defaultActionIdentifier)
        return false;
    // Queued on the router: a router destroyed before the main thread gets there calls nothing.
    QMetaObject::invokeMethod(
        this,
        [this, itemID = ExpiryReminderPlan::itemID(identifier)] {
            if (m_onOpenExpiryItem)
                m_onOpenExpiryItem(itemID);
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace quorvel
