#pragma once

#include "core/quota/CodexQuotaSnapshotSource.h"

#include <QDateTime>
#include <QString>
#include <QThread>

#include <mutex>

namespace quorvel {

class CodexAppServerSession;

// How the app-server client finds the tool and how long it waits.
struct CodexAppServerOptions {
    std::function<std::optional<QString>()> executableLocator; // default: the fixed places
    double requestTimeoutSeconds = 15;
    double retryBackoffSeconds = 60;
    qsizetype maximumFrameBytes = 1048576;
    double idleStopSeconds = 300;
    std::function<QDateTime()> now; // default: the current time
    QString clientVersion; // default: the application's version or "development"
};

// Asks the locally installed tool, started in its app-server mode, for the account's rate
// limits over line-delimited JSON on its standard input and output. The process is started on
// demand, shared by refreshes in quick succession and stopped after an idle time; after a
// failure, refreshes are answered with nothing for a back-off time. All of it runs on its own
// thread ("Quorvel.CodexQuotaAppServer"), where completions and updates are called; the thread
// starts with the first refresh, so a client never asked holds none.
class CodexAppServerQuotaClient final : public CodexQuotaSnapshotSource {
public:
    using Options = CodexAppServerOptions;

    CodexAppServerQuotaClient();
    explicit CodexAppServerQuotaClient(Options options);
    ~CodexAppServerQuotaClient() override;

    void setOnUpdate(std::function<void(const QuotaSignal&)> onUpdate) override;
    void refresh(Completion completion) override;
    void stop() override;

    static QStringList arguments();
    static constexpr const char* threadName = "Quorvel.CodexQuotaAppServer";

private:
    // The session on its running thread, made on first use.
    CodexAppServerSession* session();

    Options m_options;
    std::mutex m_mutex; // refreshes come from a worker, the rest from the owner's thread
    std::function<void(const QuotaSignal&)> m_onUpdate;
    QThread m_thread;
    CodexAppServerSession* m_session = nullptr; // lives on m_thread
};

} // namespace quorvel
