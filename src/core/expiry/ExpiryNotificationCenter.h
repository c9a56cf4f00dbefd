#pragma once

#include "core/expiry/ExpiryNotificationRequest.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel {

enum class ExpiryNotificationAuthorization { notDetermined, denied, authorized, provisional, ephemeral };

// What the reminder scheduler needs from the desktop's notifications: a table of pending
// requests that the centre shows when they come due, and whether it may show anything.
// Operations may be called from any thread; completions may come on any thread.
class ExpiryNotificationCenter {
public:
    using StatusCompletion = std::function<void(ExpiryNotificationAuthorization)>;
    // An error counts as not granted.
    using GrantCompletion = std::function<void(bool granted, const std::optional<QString>& error)>;
    using PendingCompletion = std::function<void(const QList<ExpiryNotificationRequest>&)>;
    using AddCompletion = std::function<void(const std::optional<QString>& error)>;

    virtual ~ExpiryNotificationCenter() = default;

    virtual void getAuthorizationStatus(StatusCompletion completion) = 0;
    // Alerts with sound; asks the user where the desktop has such a question.
    virtual void requestAuthorization(GrantCompletion completion) = 0;
    virtual void getPendingNotificationRequests(PendingCompletion completion) = 0;
    // Replaces a pending request with the same identifier.
    virtual void add(const ExpiryNotificationRequest& request, AddCompletion completion) = 0;
    // Identifiers that are not pending are ignored.
    virtual void removePendingNotificationRequests(const QStringList& identifiers) = 0;
};

} // namespace quorvel
