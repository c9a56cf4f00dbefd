#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

// Turns a click on an expiry reminder into a request to open the dashboard at its item. The
// centre hands over only responses it has checked (sent by the notification server, for a
// notification this process showed); the router decides which of them mean "open".
// Lives on the main thread; the callback always runs there, after the response was handled.
class ExpiryNotificationClickRouter : public QObject {
    Q_OBJECT

public:
    // The action a click on the notification itself sends.
    static inline const QString defaultActionIdentifier = QStringLiteral("default");

    using OpenExpiryItem = std::function<void(const std::optional<QString>& itemID)>;

    explicit ExpiryNotificationClickRouter(QObject* parent = nullptr);

    void setOnOpenExpiryItem(OpenExpiryItem onOpenExpiryItem)
    {
        m_onOpenExpiryItem = std::move(onOpenExpiryItem);
    }

    // Any thread. True when a request to open was queued.
    bool handleResponse(const QString& identifier, const QString& actionIdentifier);

private:
    OpenExpiryItem m_onOpenExpiryItem;
};

} // namespace quorvel
