/*
 * Ties the expiry store to the panel, the reminders and the dashboard window. The badge timer, the
 * start of monitoring and changes made in the dashboard lead to followStore, which loads the list
 * and passes the counts to the panel and to listeners of badgeCountChanged, then the items to the
 * scheduler. Store and dashboard are made on first use.
 */
#include "app/expiry/ExpiryWiring.h"

#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/ClipboardPlatform.h"
#include "app/environment/NotificationPlatform.h"
#include "app/expiry/ExpiryDashboardWindow.h"
#include "app/views/HiddenWindowRelease.h"
#include "core/actions/BuiltInActionID.h"
#include "core/expiry/ExpiryCalendar.h"
#include "core/expiry/ExpiryList.h"
#include "core/expiry/ExpiryNotificationClickRouter.h"
#include "core/expiry/ExpiryNotificationScheduler.h"
#include "core/expiry/ExpiryStore.h"
#include "core/windows/PanelWindow.h"

#include <QClipboard>
#include <QDateTime>
#include <QMimeData>

#include <chrono>

namespace quorvel {
namespace {
constexpr std::chrono::seconds expiryBadgeInterval { 1800 };
constexpr qint64 expiryAttentionDays = 7;
} // namespace

ExpiryWiring::ExpiryWiring(
    AppServices& services, NotificationPlatform& notificationPlatform, ClipboardPlatform& clipboardPlatform)
    : m_services(services)
    , m_notificationPlatform(notificationPlatform)
    , m_clipboardPlatform(clipboardPlatform)
    , m_clickRouter(new ExpiryNotificationClickRouter(this))
{
    // Only configured here: the cycle starts with startBadgeMonitoring, so construction does not
    // load the list.
    m_badgeTimer.setInterval(expiryBadgeInterval);
    connect(&m_badgeTimer, &QTimer::timeout, this, [this] { followStore(); });

    const RuntimeLaunchPolicy& policy = services.launchPolicy();
    // A smoke run without network shows no reminders at all.
    m_notifications = ExpiryNotificationScheduler::make(
        policy.isNoNetworkSmoke ? nullptr : m_notificationPlatform.notificationCenter());
    if (policy.allowsNotificationRouting) {
        m_clickRouter->setOnOpenExpiryItem(
            [this](const std::optional<QString>& itemID) { showExpiryDashboard(itemID); });
        m_notificationPlatform.connectNotificationActivations(
            this, [this](const QString& identifier, const QString& actionKey) {
                m_clickRouter->handleResponse(identifier, actionKey);
            });
    }
    m_notificationPlatform.connectClockChanges(
        this, [&platform = m_notificationPlatform] { platform.rearmNotifications(); });

    // The router gets a null window until the dashboard has been made, so it must ask through the
    // callback instead of keeping a pointer from now.
    services.router().registerWindow(
        BuiltInActionID::openExpiryDashboard, [this]() -> QWidget* { return m_dashboard.get(); },
        [this](const std::optional<FocusReturnTarget>&) { showDashboardWindow(); });
}

// Defined here because the owned types are only declared in the header and must be complete to be
// deleted. Members go in reverse order, so the dashboard is destroyed before the scheduler and the
// store it was given.
ExpiryWiring::~ExpiryWiring() = default;

ExpiryStore& ExpiryWiring::store()
{
    if (!m_store)
        m_store = std::make_unique<ExpiryStore>(m_services.dataFolder());
    return *m_store;
}

void ExpiryWiring::startBadgeMonitoring()
{
    // Counted at once, since the timer's first tick comes only after a full interval.
    followStore();
    // Starting a running QTimer restarts it, so a second call does not add a second cycle.
    m_badgeTimer.start();
}

void ExpiryWiring::followStore()
{
    const QList<TrackedExpiry> items = store().load();
    const ExpiryAttentionSummary summary = ExpiryList::attentionSummary(
        items, QDateTime::currentDateTime(), expiryAttentionDays, ExpiryCalendar::current());
    m_services.panel().setExpiryAttentionSummary(summary);
    emit badgeCountChanged(static_cast<int>(summary.totalCount()));
    m_notifications->reconcile(items);
}

void ExpiryWiring::showExpiryDashboard(const std::optional<QString>& highlightedItemID)
{
    if (!highlightedItemID) {
        m_services.router().run(BuiltInActionID::openExpiryDashboard);
        return;
    }
    // From here the router is bypassed: its toggle could close an open dashboard just when a card
    // is to be highlighted.
    if (m_services.panel().isVisible())
        m_services.panel().dismissPanel();
    showDashboardWindow();
    // Must follow showDashboardWindow, which makes the window when there is none yet.
    m_dashboard->highlight(*highlightedItemID);
}

void ExpiryWiring::showDashboardWindow()
{
    if (!m_dashboard) {
        QClipboard* clipboard = m_clipboardPlatform.applicationClipboard();
        // The clipboard is read when the callback runs, not now, so the text is current. A
        // clipboard without text, such as one holding an image, gives nullopt.
        m_dashboard
            = std::make_unique<ExpiryDashboardWindow>(store(), [clipboard]() -> std::optional<QString> {
                  if (!clipboard || !clipboard->mimeData() || !clipboard->mimeData()->hasText())
                      return std::nullopt;
                  return clipboard->text();
              });
        HiddenWindowRelease::watch(m_dashboard.get());
        // Connected inside the creation branch, so showing the same window again does not connect
        // it twice.
        connect(m_dashboard.get(), &ExpiryDashboardWindow::changed, this, [this] { followStore(); });
        connect(
            m_dashboard.get(), &ExpiryDashboardWindow::itemAdded, this, [this](const TrackedExpiry& added) {
                m_notifications->requestAuthorizationThenReconcile(store().load(), added);
            });
    }
    m_dashboard->showDashboard();
}

} // namespace quorvel
