/*
 * Schedules and sends expiry notifications through asynchronous D-Bus calls. A request with a
 * trigger waits in m_pending; arm() sets the single timer, and sendDue() takes due requests out
 * and sets it again. Sending takes two steps, a question for the server's capabilities and then
 * Notify, whose returned id is stored in m_shown. Click and close signals are matched against
 * m_shown after a check of the sender against m_owner. Both tables are touched on the object's own
 * thread, to which the request operations pass their work.
 */
#include "platform/dbus/FreedesktopNotificationCenter.h"

#include "core/expiry/ExpiryNotificationClickRouter.h"
#include "core/l10n/L10n.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QThread>

#include <algorithm>

namespace quorvel {
namespace {

const QString interfaceName = FreedesktopNotificationCenter::service;
const QString applicationName = QStringLiteral("Ombril");
const QString soundName = QStringLiteral("message-new-instant");
const QString bodyMarkupCapability = QStringLiteral("body-markup");

QDBusMessage serverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(
        FreedesktopNotificationCenter::service, FreedesktopNotificationCenter::path, interfaceName, method);
}

// D-Bus sends the id as an unsigned 32-bit integer; without this check toUInt() would also convert
// other types, such as the string "7".
bool isNotificationId(const QVariant& argument)
{
    return argument.metaType() == QMetaType::fromType<uint>();
}

} // namespace

FreedesktopNotificationCenter::Clock FreedesktopNotificationCenter::systemClock()
{
    return Clock { [] { return QDateTime::currentDateTime(); }, &ExpiryCalendar::current };
}

FreedesktopNotificationCenter::FreedesktopNotificationCenter(const QDBusConnection& bus, QObject* parent)
    : FreedesktopNotificationCenter(bus, systemClock(), parent)
{
}

FreedesktopNotificationCenter::FreedesktopNotificationCenter(
    const QDBusConnection& bus, Clock clock, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_clock(std::move(clock))
    , m_ownerWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    m_timer.setSingleShot(true);
    // A coarse timer may run 5 % late, past the promised minute.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FreedesktopNotificationCenter::sendDue);
    // A restarted server numbers its notifications anew: ids of the old one mean nothing.
    connect(&m_ownerWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& newOwner) {
            // The new owner is empty when the server has gone; isOwner() then looks it up again
            // when a message arrives.
            m_owner = newOwner;
            m_shown.clear();
        });
    if (QDBusConnectionInterface* daemon = m_bus.interface())
        m_owner = daemon->serviceOwner(service).value();
    // Any sender: the owner check below is ours, so that a forged signal is seen and dropped.
    m_bus.connect(QString(), path, interfaceName, QStringLiteral("ActionInvoked"), this,
        SLOT(handleActionInvoked(QDBusMessage)));
    m_bus.connect(QString(), path, interfaceName, QStringLiteral("NotificationClosed"), this,
        SLOT(handleNotificationClosed(QDBusMessage)));
}

// On the object's own thread the work runs at once, so a completion can run before the operation
// returns. From another thread it is queued, which is why the lambdas capture copies of their
// arguments.
template <typename Work> void FreedesktopNotificationCenter::onOwnThread(Work work)
{
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// An error reply or a timeout counts as not answered. The watcher belongs to the centre, so
// destroying the centre while waiting drops the completion uncalled.
void FreedesktopNotificationCenter::checkServer(std::function<void(bool answered)> completion)
{
    auto* watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(serverCall(QStringLiteral("GetServerInformation"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [completion = std::move(completion)](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            completion(!call->isError());
        });
}

void FreedesktopNotificationCenter::getAuthorizationStatus(StatusCompletion completion)
{
    onOwnThread([this, completion = std::move(completion)]() mutable {
        checkServer([completion = std::move(completion)](bool answered) {
            completion(answered ? ExpiryNotificationAuthorization::authorized
                                : ExpiryNotificationAuthorization::denied);
        });
    });
}

void FreedesktopNotificationCenter::requestAuthorization(GrantCompletion completion)
{
    onOwnThread([this, completion = std::move(completion)]() mutable {
        checkServer(
            [completion = std::move(completion)](bool answered) { completion(answered, std::nullopt); });
    });
}

void FreedesktopNotificationCenter::getPendingNotificationRequests(PendingCompletion completion)
{
    onOwnThread([this, completion = std::move(completion)] { completion(m_pending.values()); });
}

void FreedesktopNotificationCenter::add(const ExpiryNotificationRequest& request, AddCompletion completion)
{
    onOwnThread([this, request, completion = std::move(completion)] {
        if (request.trigger) {
            // Inserting under a known identifier replaces the waiting request, and arm() then
            // recomputes from the whole table. A moment already past gives a wait of 0.
            m_pending.insert(request.identifier, request);
            arm();
        } else {
            // The waiting request of the same identifier is withdrawn, or it would be sent as well
            // later.
            m_pending.remove(request.identifier);
            send(request);
        }
        // Reports acceptance: the server's reply to Notify comes later and is not passed on.
        completion(std::nullopt);
    });
}

void FreedesktopNotificationCenter::removePendingNotificationRequests(const QStringList& identifiers)
{
    onOwnThread([this, identifiers] {
        for (const QString& identifier : identifiers)
            m_pending.remove(identifier);
        arm();
    });
}

void FreedesktopNotificationCenter::rearm()
{
    onOwnThread([this] { sendDue(); });
}

std::optional<std::chrono::milliseconds> FreedesktopNotificationCenter::nextCheckIn() const
{
    // remainingTime() is -1 for a stopped timer, which must not pass as a duration.
    if (!m_timer.isActive())
        return std::nullopt;
    return std::chrono::milliseconds(m_timer.remainingTime());
}

std::optional<QDateTime> FreedesktopNotificationCenter::dueAt(
    const ExpiryNotificationRequest::Trigger& trigger, const ExpiryCalendar& calendar) const
{
    // The zone of this moment: after a change of zone the same wall-clock minute counts.
    return calendar.at(trigger.day, QTime(trigger.hour, trigger.minute));
}

void FreedesktopNotificationCenter::sendDue()
{
    const QDateTime now = m_clock.now();
    const ExpiryCalendar calendar = m_clock.calendar();
    QList<ExpiryNotificationRequest> due;
    for (auto entry = m_pending.begin(); entry != m_pending.end();) {
        // The trigger can be dereferenced because add() stores a request here just when it has
        // one.
        const std::optional<QDateTime> at = dueAt(*entry->trigger, calendar);
        // A request whose moment the calendar cannot give stays in the table and is tried again at
        // the next check.
        if (at && *at <= now) {
            due.append(*entry);
            entry = m_pending.erase(entry);
        } else {
            ++entry;
        }
    }
    for (const ExpiryNotificationRequest& request : due)
        send(request);
    arm();
}

void FreedesktopNotificationCenter::arm()
{
    const QDateTime now = m_clock.now();
    const ExpiryCalendar calendar = m_clock.calendar();
    std::optional<qint64> soonest;
    for (const ExpiryNotificationRequest& request : std::as_const(m_pending)) {
        if (const std::optional<QDateTime> at = dueAt(*request.trigger, calendar)) {
            // An overdue request would give a negative wait, which a timer does not accept; 0
            // makes it fire at the next turn of the event loop.
            const qint64 wait = std::max<qint64>(0, now.msecsTo(*at));
            soonest = soonest ? std::min(*soonest, wait) : wait;
        }
    }
    if (!soonest) {
        m_timer.stop();
        return;
    }
    const qint64 longest = std::chrono::milliseconds(longestCheckInterval).count();
    // With a request due in 150 s the timer runs 60 s, 60 s and 30 s, each wait computed from a
    // fresh clock reading. The cap also keeps the value within int.
    m_timer.start(static_cast<int>(std::min(*soonest, longest)));
}

void FreedesktopNotificationCenter::send(const ExpiryNotificationRequest& request)
{
    // Names come from pasted e-mails: where the server reads markup, the body must not carry any.
    auto* watcher
        = new QDBusPendingCallWatcher(m_bus.asyncCall(serverCall(QStringLiteral("GetCapabilities"))), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this, request](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QStringList> capabilities = *call;
            // When the capabilities are unknown the body is escaped too; at worst the reader sees
            // entities in the text.
            notify(request, capabilities.isError() || capabilities.value().contains(bodyMarkupCapability));
        });
}

void FreedesktopNotificationCenter::notify(const ExpiryNotificationRequest& request, bool escapeBody)
{
    QDBusMessage call = serverCall(QStringLiteral("Notify"));
    // Notify takes actions as a flat list of key and label in turn; the key comes back in
    // ActionInvoked.
    const QStringList actions { ExpiryNotificationClickRouter::defaultActionIdentifier,
        L10n::tr(L10nKey::expiryWindowTitle) };
    const QVariantMap hints { { QStringLiteral("sound-name"), soundName } };
    call << applicationName << uint(0) << QString() << request.title
         << (escapeBody ? request.body.toHtmlEscaped() : request.body) << actions << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, identifier = request.identifier](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<uint> id = *call;
            // The owner may have changed while the reply was under way; storing the old server's
            // id could tie it to a notification of the new one.
            if (!id.isError() && isOwner(id.reply().service()))
                m_shown.insert(id.value(), identifier);
        });
}

bool FreedesktopNotificationCenter::isOwner(const QString& sender)
{
    // Without this an empty sender would equal an empty m_owner and pass.
    if (sender.isEmpty())
        return false;
    // A server started by our own call may answer before its ownership is announced.
    if (sender != m_owner && m_owner.isEmpty()) {
        if (QDBusConnectionInterface* daemon = m_bus.interface())
            m_owner = daemon->serviceOwner(service).value();
    }
    return sender == m_owner;
}

void FreedesktopNotificationCenter::handleActionInvoked(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || !isNotificationId(arguments[0]) || !isOwner(message.service()))
        return;
    const auto shown = m_shown.constFind(arguments[0].toUInt());
    if (shown != m_shown.cend())
        emit activated(*shown, arguments[1].toString());
}

void FreedesktopNotificationCenter::handleNotificationClosed(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    // After this an action with the same id is ignored until Notify returns that id again.
    if (!arguments.isEmpty() && isNotificationId(arguments[0]) && isOwner(message.service()))
        m_shown.remove(arguments[0].toUInt());
}

} // namespace quorvel
