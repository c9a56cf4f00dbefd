/*
 * Hands calls from other threads to a session object that lives on a thread of its own. The first
 * refresh creates the session and starts the thread; later calls are posted to its event loop, so
 * the session's state is touched there without locks. The mutex covers creating the session and
 * the stored update callback.
 */
#include "core/quota/CodexAppServerQuotaClient.h"

#include "core/quota/CodexAppServerSession.h"
#include "core/quota/CodexExecutableLocator.h"

#include <QCoreApplication>
#include <QDir>

namespace quorvel {

CodexAppServerQuotaClient::CodexAppServerQuotaClient()
    : CodexAppServerQuotaClient(Options {})
{
}

CodexAppServerQuotaClient::CodexAppServerQuotaClient(Options options)
{
    // The session calls both functions without checking them, so defaults are filled in before it
    // gets its copy of the options.
    if (!options.executableLocator)
        options.executableLocator = [] { return CodexExecutableLocator::locate(QDir::homePath()); };
    if (!options.now)
        options.now = [] { return QDateTime::currentDateTimeUtc(); };
    if (options.clientVersion.isEmpty()) {
        const QString version = QCoreApplication::applicationVersion();
        options.clientVersion = version.isEmpty() ? QStringLiteral("development") : version;
    }
    m_options = std::move(options);
    m_thread.setObjectName(QLatin1StringView(threadName));
}

CodexAppServerSession* CodexAppServerQuotaClient::session()
{
    // Two first refreshes at once must not create two sessions. The mutex is not recursive, so
    // callers must not hold it already.
    std::lock_guard lock(m_mutex);
    if (m_session)
        return m_session;
    m_session = new CodexAppServerSession(m_options);
    // Set before the thread starts, so a callback given before the first refresh misses no update.
    m_session->onUpdate = m_onUpdate;
    m_session->moveToThread(&m_thread);
    m_thread.start(QThread::LowPriority);
    return m_session;
}

CodexAppServerQuotaClient::~CodexAppServerQuotaClient()
{
    if (!m_session)
        return;
    // The session ends its process on its own thread; then the thread goes.
    QMetaObject::invokeMethod(
        m_session, [session = m_session] { delete session; }, Qt::BlockingQueuedConnection);
    // Must follow the blocking delete: that call needs a running event loop, and with the loop
    // ended first it would wait forever.
    m_thread.quit();
    m_thread.wait();
}

QStringList CodexAppServerQuotaClient::arguments()
{
    return { QStringLiteral("app-server"), QStringLiteral("--disable"), QStringLiteral("plugins"),
        QStringLiteral("--disable"), QStringLiteral("remote_plugin"), QStringLiteral("--listen"),
        QStringLiteral("stdio://") };
}

void CodexAppServerQuotaClient::setOnUpdate(std::function<void(const QuotaSignal&)> onUpdate)
{
    std::lock_guard lock(m_mutex);
    m_onUpdate = onUpdate;
    if (!m_session)
        return; // the session takes it when it is made
    QMetaObject::invokeMethod(
        m_session, [session = m_session, onUpdate = std::move(onUpdate)] { session->onUpdate = onUpdate; },
        Qt::QueuedConnection);
}

void CodexAppServerQuotaClient::refresh(Completion completion)
{
    CodexAppServerSession* running = session();
    QMetaObject::invokeMethod(
        running, [session = running, completion = std::move(completion)] { session->refresh(completion); },
        Qt::QueuedConnection);
}

void CodexAppServerQuotaClient::stop()
{
    std::lock_guard lock(m_mutex);
    if (!m_session)
        return; // nothing was started
    // Queued like the refreshes, so it runs after those posted before it.
    QMetaObject::invokeMethod(
        m_session, [session = m_session] { session->stop(); }, Qt::QueuedConnection);
}

} // namespace quorvel
