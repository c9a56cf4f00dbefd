#pragma once

#include "core/expiry/ExpiryNotificationCenter.h"

namespace quorvel {

// Where no notification server can be reached: permission is always denied, so the scheduler
// keeps its table and never adds anything.
class UnavailableExpiryNotificationCenter final : public ExpiryNotificationCenter {
public:
    void getAuthorizationStatus(StatusCompletion completion) override
    {
        completion(ExpiryNotificationAuthorization::denied);
    }
    void requestAuthorization(GrantCompletion completion) override { completion(false, std::nullopt); }
    void getPendingNotificationRequests(PendingCompletion completion) override { completion({}); }
    void add(const ExpiryNotificationRequest&, AddCompletion completion) override
    {
        completion(QStringLiteral("no notification server"));
    }
    void removePendingNotificationRequests(const QStringList&) override { }
};

} // namespace quorvel
