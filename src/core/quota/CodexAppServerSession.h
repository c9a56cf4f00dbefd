/*
 * Keeps the data for one conversation with a child process: the process pointer, a line buffer,
 * the id of a read request and a list of completions. Bytes, lines and JSON messages each have
 * their own private step, and the teardown is shared through resetProcess().
 */
#pragma once

#include "core/quota/CodexAppServerQuotaClient.h"
#include "core/quota/LineFrameBuffer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>

class QProcess;

namespace quorvel {

// The app-server client's state and protocol, on the client's thread only.
class CodexAppServerSession : public QObject {
public:
    explicit CodexAppServerSession(CodexAppServerQuotaClient::Options options);
    ~CodexAppServerSession() override;

    void refresh(CodexQuotaSnapshotSource::Completion completion);
    // Passes false for markFailure and true for completePending, so an intended stop is told apart
    // from a failed one.
    void stop() { resetProcess(false, true); }
    std::function<void(const QuotaSignal&)> onUpdate;

private:
    void start();
    void requestSnapshotIfNeeded();
    void resetProcess(bool markFailure, bool completePending);
    void receive(const QByteArray& bytes);
    void handle(const QByteArray& line);
    void send(const QJsonObject& message);
    void scheduleTimeout(std::uint64_t generation, std::int64_t requestID);
    void finishPending(const std::optional<QuotaSignal>& signal);
    void scheduleIdleStop();
    int milliseconds(double seconds) const;

    // Must stay declared above m_frames, whose initializer reads maximumFrameBytes from it;
    // members are initialized in declaration order.
    CodexAppServerQuotaClient::Options m_options;
    QProcess* m_process = nullptr;
    LineFrameBuffer m_frames { m_options.maximumFrameBytes };
    bool m_isInitialized = false;
    std::optional<std::int64_t> m_readRequestID;
    std::int64_t m_nextRequestID = 2; // 1 is the handshake; ids keep growing across restarts
    std::uint64_t m_generation = 0;
    std::optional<QDateTime> m_lastFailureAt;
    QList<CodexQuotaSnapshotSource::Completion> m_pending;
    std::uint64_t m_idleGeneration = 0;
};

} // namespace quorvel
