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
    if (!options.executableLocator)
        options.executableLocator = [] { return CodexExecutableLocator::locate(QDir::homePath()); };
    if (!options.now)
        options.now = [] { return QDateTime::currentDateTimeUtc(); };
    if (options.clientVersion.isEmpty()) {
        const QString version = QCoreApplication::applicationVersion();
        options.clientVersion = version.isEmpty() ? QStringLiteral("development") : version;
    }
    m_thread.setObjectName(QLatin1StringView(threadName));
    m_session = new CodexAppServerSession(std::move(options));
    m_session->moveToThread(&m_thread);
    m_thread.start(QThread::LowPriority);
}

CodexAppServerQuotaClient::~CodexAppServerQuotaClient()
{
    // The session ends its process on its own thread; then the thread goes.
    QMetaObject::invokeMethod(
        m_session, [session = m_session] { delete session; }, Qt::BlockingQueuedConnection);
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
    QMetaObject::invokeMethod(
        m_session, [session = m_session, onUpdate = std::move(onUpdate)] { session->onUpdate = onUpdate; },
        Qt::QueuedConnection);
}

void CodexAppServerQuotaClient::refresh(Completion completion)
{
    QMetaObject::invokeMethod(
        m_session,
        [session = m_session, completion = std::move(completion)] { session->refresh(completion); },
        Qt::QueuedConnection);
}

void CodexAppServerQuotaClient::stop()
{
    QMetaObject::invokeMethod(
        m_session, [session = m_session] { session->stop(); }, Qt::QueuedConnection);
}

} // namespace quorvel
