/*
 * Runs the tool as a child process and answers queued refreshes from it. A refresh starts the
 * process if there is none; then come the handshake, the initialized notice, one read request and
 * its answer, which completes everything waiting. Failures and the idle stop go through
 * resetProcess, which returns the session to its state without a process. Starting and resetting
 * both advance m_generation, so slots, timers and callers holding an older number know that their
 * process is gone.
 */
#include "core/quota/CodexAppServerSession.h"

#include "core/quota/CodexAppServerQuotaParser.h"
#include "core/quota/QuotaJson.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTimer>

#include <cmath>

namespace quorvel {

namespace {

// A child that ignores the terminate request is killed after this grace, so none outlives us.
constexpr int terminateGraceMs = 2000;

// The fixed id 1 is how handle and scheduleTimeout recognize the handshake, so read requests must
// use other ids.
QJsonObject handshakeRequest(const QString& version)
{
    return {
        { "method", "initialize" },
        { "id", 1 },
        { "params",
            QJsonObject {
                { "clientInfo",
                    QJsonObject { { "name", "ombril" }, { "title", "Ombril" }, { "version", version } } },
                { "capabilities", QJsonObject { { "experimentalApi", true } } } } },
    };
}

} // namespace

CodexAppServerSession::CodexAppServerSession(CodexAppServerQuotaClient::Options options)
    : m_options(std::move(options))
{
}

CodexAppServerSession::~CodexAppServerSession()
{
    // Completions still waiting are answered with nothing before the session goes.
    resetProcess(false, true);
    // Children still within their terminate grace are ended now and reaped.
    for (QProcess* process : findChildren<QProcess*>()) {
        // This also cuts the deleteLater connection; the processes are deleted as children of this
        // object instead.
        process->disconnect();
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(1000);
        }
    }
}

int CodexAppServerSession::milliseconds(double seconds) const
{
    // 15 seconds become 15000; negative values become 0 and long ones stop at the largest timer
    // interval.
    return int(std::clamp(std::lround(seconds * 1000), 0L, long(INT32_MAX)));
}

void CodexAppServerSession::refresh(CodexQuotaSnapshotSource::Completion completion)
{
    // Outdates a running idle timer, so it cannot stop the process under this refresh.
    ++m_idleGeneration;
    // With a back-off of 60 seconds, a refresh 59 seconds after a failure gets nothing at once,
    // and one at 60 seconds tries again.
    if (m_lastFailureAt
        && m_lastFailureAt->msecsTo(m_options.now()) < milliseconds(m_options.retryBackoffSeconds)) {
        completion(std::nullopt);
        return;
    }
    // During the handshake or a running read the completion just waits here: handle sends the read
    // after the handshake, and a read's answer serves whatever has queued up by then.
    m_pending.append(std::move(completion));
    if (!m_process)
        start();
    else if (m_isInitialized)
        requestSnapshotIfNeeded();
}

void CodexAppServerSession::start()
{
    const std::optional<QString> executable = m_options.executableLocator();
    if (!executable) {
        resetProcess(true, true);
        return;
    }
    const std::uint64_t generation = ++m_generation;
    m_process = new QProcess(this);
    QProcess* process = m_process;
    process->setProgram(*executable);
    process->setArguments(CodexAppServerQuotaClient::arguments());
    // Nothing here reads the error output, so it is discarded rather than buffered in memory.
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, [this, generation] {
        if (generation == m_generation)
            resetProcess(true, true);
    });
    connect(process, &QProcess::readyReadStandardOutput, this, [this, generation, process] {
        const QByteArray bytes = process->readAllStandardOutput();
        if (generation == m_generation && !bytes.isEmpty())
            receive(bytes);
    });
    process->start(QIODevice::ReadWrite);
    // QProcess does not emit finished for a program that failed to start, so this case has to be
    // caught here.
    if (!process->waitForStarted()) {
        resetProcess(true, true);
        return;
    }
    m_frames.clear();
    m_isInitialized = false;
    m_readRequestID.reset();
    send(handshakeRequest(m_options.clientVersion));
    // A failed write inside send has already reset the process and advanced the generation; a
    // timeout would then be pointless.
    if (generation == m_generation)
        scheduleTimeout(generation, 1);
}

void CodexAppServerSession::requestSnapshotIfNeeded()
{
    if (m_pending.isEmpty() || m_readRequestID)
        return;
    const std::int64_t id = m_nextRequestID++;
    // Set before sending, because a failed send clears it through resetProcess; set afterwards, it
    // would leave a request outstanding that no process will answer.
    m_readRequestID = id;
    const std::uint64_t generation = m_generation;
    send({ { "method", "account/rateLimits/read" }, { "id", qint64(id) }, { "params", QJsonObject {} } });
    if (generation == m_generation)
        scheduleTimeout(generation, id);
}

void CodexAppServerSession::scheduleTimeout(std::uint64_t generation, std::int64_t requestID)
{
    QTimer::singleShot(milliseconds(m_options.requestTimeoutSeconds), this, [this, generation, requestID] {
        if (generation != m_generation)
            return;
        // The handshake is judged by the flag, a read by its id: the timer of read 3 does nothing
        // once read 4 is the one outstanding.
        const bool unanswered = requestID == 1 ? !m_isInitialized : m_readRequestID == requestID;
        if (unanswered)
            resetProcess(true, true);
    });
}

void CodexAppServerSession::resetProcess(bool markFailure, bool completePending)
{
    ++m_generation;
    if (QProcess* process = m_process) {
        m_process = nullptr;
        // Cuts the slots that lead to this session; the deleteLater connection made below belongs
        // to the process itself and stays.
        process->disconnect(this);
        if (process->state() == QProcess::NotRunning) {
            process->deleteLater();
        } else {
            // Reaped when it ends, so no zombie is left behind.
            connect(process, &QProcess::finished, process, &QObject::deleteLater);
            process->closeWriteChannel();
            process->terminate();
            // The process is the timer's context, so the timer lapses if the process has ended and
            // been deleted before then.
            QTimer::singleShot(terminateGraceMs, process, [process] {
                if (process->state() != QProcess::NotRunning)
                    process->kill();
            });
        }
    }
    m_frames.clear();
    m_isInitialized = false;
    m_readRequestID.reset();
    if (markFailure)
        m_lastFailureAt = m_options.now();
    // Comes last, so that completions run when the old process is detached and the failure time is
    // set.
    if (completePending)
        finishPending(std::nullopt);
}

void CodexAppServerSession::receive(const QByteArray& bytes)
{
    if (!m_frames.append(bytes)) {
        resetProcess(true, true);
        return;
    }
    // Handling a line can reset the process and clear the buffer being read, and this number
    // reveals it.
    const std::uint64_t generation = m_generation;
    for (;;) {
        QByteArray frame;
        switch (m_frames.next(frame)) {
        case LineFrameBuffer::Next::none:
            return;
        case LineFrameBuffer::Next::overflow:
            resetProcess(true, true);
            return;
        case LineFrameBuffer::Next::frame:
            if (!frame.isEmpty())
                handle(frame);
            if (generation != m_generation)
                return; // the line ended this process
            break;
        }
    }
}

void CodexAppServerSession::handle(const QByteArray& line)
{
    // A line that is not a JSON object is skipped without counting as a failure.
    const std::optional<QJsonObject> message = QuotaJson::object(line);
    if (!message)
        return;
    const std::optional<std::int64_t> id
        = CodexAppServerQuotaParser::integer(message->value(QLatin1StringView("id")));
    const bool hasError = message->contains(QLatin1StringView("error"));
    if (id == 1) {
        if (!message->contains(QLatin1StringView("result")) || hasError) {
            resetProcess(true, true);
            return;
        }
        m_isInitialized = true;
        const std::uint64_t generation = m_generation;
        // The notice has to go out before the first read request.
        send({ { "method", "initialized" }, { "params", QJsonObject {} } });
        if (generation == m_generation)
            requestSnapshotIfNeeded();
        return;
    }
    if (message->value(QLatin1StringView("method"))
        == QJsonValue(QLatin1StringView(CodexAppServerQuotaParser::updateMethod))) {
        // An update goes to the callback and leaves waiting refreshes waiting; one without a
        // usable signal falls through to the id check.
        if (const std::optional<QuotaSignal> signal
            = CodexAppServerQuotaParser::parse(*message, m_options.now())) {
            if (onUpdate)
                onUpdate(*signal);
            return;
        }
    }
    // Without the first test, a message with no id would equal an empty m_readRequestID and pass
    // for an answer.
    if (m_readRequestID && id == m_readRequestID) {
        if (hasError) {
            resetProcess(true, true);
            return;
        }
        // An answer without a usable signal completes the refreshes with nothing, but the process
        // stays and no back-off begins.
        m_readRequestID.reset();
        finishPending(CodexAppServerQuotaParser::parse(*message, m_options.now()));
    }
}

void CodexAppServerSession::send(const QJsonObject& message)
{
    if (!m_process)
        return;
    // Compact JSON holds no line breaks, so the newline marks the end of exactly one message.
    const QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
    if (m_process->write(bytes) != bytes.size())
        resetProcess(true, true);
}

void CodexAppServerSession::finishPending(const std::optional<QuotaSignal>& signal)
{
    // The list is emptied before the calls, so a completion that queues another refresh does not
    // alter the list being walked.
    const QList<CodexQuotaSnapshotSource::Completion> waiting = std::exchange(m_pending, {});
    for (const CodexQuotaSnapshotSource::Completion& completion : waiting)
        completion(signal);
    scheduleIdleStop();
}

void CodexAppServerSession::scheduleIdleStop()
{
    // Only the newest timer counts: with 300 seconds of idle time, answers at 0 and 200 seconds
    // lead to a stop at 500.
    const std::uint64_t idle = ++m_idleGeneration;
    QTimer::singleShot(milliseconds(m_options.idleStopSeconds), this, [this, idle] {
        if (idle == m_idleGeneration && m_pending.isEmpty() && !m_readRequestID)
            resetProcess(false, false);
    });
}

} // namespace quorvel
