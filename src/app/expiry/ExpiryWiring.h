#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

namespace quorvel {

class AppServices;
class ExpiryStore;

// The expiry tracker: its store, beside the bindings, and the badge cycle that counts what
// expired or is due soon for the tray and the panel's expiry button.
class ExpiryWiring : public QObject {
    Q_OBJECT

public:
    explicit ExpiryWiring(AppServices& services);
    ~ExpiryWiring() override;

    // Made on first use.
    ExpiryStore& store();
    // Counts now and every half hour; calling again replaces the cycle.
    void startBadgeMonitoring();

signals:
    void badgeCountChanged(int count);

private:
    void refreshBadge();

    AppServices& m_services;
    std::unique_ptr<ExpiryStore> m_store;
    QTimer m_badgeTimer;
};

} // namespace quorvel
