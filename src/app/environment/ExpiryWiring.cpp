// The expiry tracker: notification click routing, the reminder scheduler and the tray badge
// cycle. They plug in at these steps; until then the badge stays at zero.
#include "environment/AppEnvironment.h"

namespace quorvel {

void AppEnvironment::wireExpiryNotifications() { }

void AppEnvironment::startExpiryNotificationRouting() { }

void AppEnvironment::startExpiryBadgeMonitoring() { }

} // namespace quorvel
