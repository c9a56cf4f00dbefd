#include "app/environment/MarkdownEditorLink.h"

#include "app/channel/LineChannel.h"
#include "app/channel/LocalSocket.h"
#include "app/environment/AsideMarkdownEditor.h"
#include "app/environment/PlatformServices.h"
#include "app/shell/SingleInstance.h"
#include "core/foundation/SystemLog.h"
#include "core/shell/ProgramFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace quorvel {
namespace {

constexpr const char* logPrefix = "Quorvel Markdown editor: ";
constexpr const char* socketVariable = "QUORVEL_MARKDOWN_SOCKET";
// How long an editor asked to end gets before it is killed.
constexpr int endWaitMilliseconds = 1000;
// How long an editor told to end with nothing left gets to end on its own, its browser engine
// included, before it is killed.
constexpr int letGoMilliseconds = 10000;

} // namespace

MarkdownEditorLink::MarkdownEditorLink(
    QString program, QString socketPath, std::function<MarkdownEditorMessage()> greeting, QObject* parent)
    : QObject(parent)
    , m_program(std::move(program))
    , m_socketPath(std::move(socketPath))
    , m_greeting(std::move(greeting))
    , m_answerDeadline(new QTimer(this))
{
    m_answerDeadline->setSingleShot(true);
    connect(m_answerDeadline, &QTimer::timeout, this, &MarkdownEditorLink::answerLate);
}

MarkdownEditorLink::~MarkdownEditorLink()
{
    stopListening();
    delete m_channel;
    // Deleting a process object that still runs would wait for it.
    for (const QPointer<QProcess>& process : std::as_const(m_letGo)) {
        if (process && process->state() != QProcess::NotRunning)
            process->setParent(nullptr);
    }
    if (!m_process)
        return;
    // With its socket closed the editor exits by itself, unless its window still holds text the
    // user has not decided about, or it does not run (stopped, hung): that editor outlives Ombril
    // (deleting the process object would kill it), and ends when the user closes its window.
    // Either way it is not waited for: Ombril's end never hangs on another process.
    m_process->disconnect(this);
    if (m_process->state() == QProcess::NotRunning)
        delete m_process;
    else
        m_process->setParent(nullptr);
}

QString MarkdownEditorLink::program(const QProcessEnvironment& environment)
{
    const QString chosen = environment.value(QStringLiteral("QUORVEL_MARKDOWN_EDITOR"));
    if (!chosen.isEmpty())
        return chosen;
    return ProgramFolders::helperProgram(
        QCoreApplication::applicationDirPath(), QStringLiteral("ombril-markdown"));
}

QString MarkdownEditorLink::socketPathFor(const QString& dataFolder)
{
    QString path = SingleInstance::socketPath(dataFolder);
    path.chop(qsizetype(sizeof ".socket") - 1);
    // A name of its own: an Ombril taking over from one that does not answer starts its editor
    // while the other may still be serving one, and at a shared name each would replace or
    // remove the other's socket before its editor connected.
    const quint32 own = QRandomGenerator::system()->generate();
    return path + QStringLiteral("-markdown-%1.socket").arg(own, 8, 16, QLatin1Char('0'));
}

qint64 MarkdownEditorLink::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void MarkdownEditorLink::send(const MarkdownEditorMessage& message)
{
    // The editor on disk needs another Ombril: starting it again would only end the same way.
    if (m_incompatible)
        return;
    if (m_state == State::connected) {
        deliver(message);
        return;
    }
    m_waiting.append(message);
    if (m_state == State::stopped)
        start();
}

void MarkdownEditorLink::start()
{
    m_server = LocalSocket::listenPrivately(m_socketPath, 1);
    if (m_server < 0) {
        SystemLog::write(logPrefix,
            QStringLiteral("cannot serve its socket: ") + QString::fromLocal8Bit(std::strerror(errno)));
        m_waiting.clear();
        emit stoppedUnexpectedly();
        return;
    }
    m_serverNotifier = new QSocketNotifier(m_server, QSocketNotifier::Read, this);
    connect(m_serverNotifier, &QSocketNotifier::activated, this, &MarkdownEditorLink::acceptEditor);

    m_process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(socketVariable), m_socketPath);
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && exitCode == MarkdownEditorMessage::mismatchExitCode)
            m_incompatible = true;
        // An editor not yet let go had work left: its end is a fault whatever its status.
        processEnded();
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Any other error comes with a finished signal.
        if (error == QProcess::FailedToStart) {
            SystemLog::write(logPrefix,
                QStringLiteral("cannot start ") + m_program + QStringLiteral(": ")
                    + m_process->errorString());
            processEnded();
        }
    });
    m_state = State::starting;
    m_process->start(m_program, {});
}

void MarkdownEditorLink::acceptEditor()
{
    const int descriptor = LocalSocket::acceptSameUser(m_server);
    if (descriptor < 0)
        return;
    // One editor per start: nobody else is let in.
    stopListening();
    m_channel = new LineChannel(descriptor, MarkdownEditorMessage::maximumEncodedSize, this);
    connect(m_channel, &LineChannel::lineReceived, this, &MarkdownEditorLink::handleLine);
    connect(m_channel, &LineChannel::closed, this, &MarkdownEditorLink::channelClosed);
    m_state = State::connected;
    m_delivered = 0;
    MarkdownEditorMessage greeting = m_greeting();
    greeting.version = MarkdownEditorMessage::protocolVersion;
    deliver(greeting);
    const QList<MarkdownEditorMessage> waiting = std::exchange(m_waiting, {});
    for (const MarkdownEditorMessage& message : waiting)
        deliver(message);
}

void MarkdownEditorLink::deliver(const MarkdownEditorMessage& message)
{
    const int answers = message.answersAwaited();
    if (answers == 0) {
        m_channel->send(message.encoded());
        ++m_delivered;
        return;
    }
    // Stamped as it goes out: an editor still starting has not been waited for.
    MarkdownEditorMessage request = message;
    request.sent = MarkdownEditorMessage::now();
    m_channel->send(request.encoded());
    ++m_delivered;
    m_unanswered.append({ message, answers });
    if (!m_answerDeadline->isActive())
        waitForAnswer();
}

void MarkdownEditorLink::waitForAnswer()
{
    m_progress = PlatformServices::processProgressWatch(m_process->processId());
    m_waitedForBusy = false;
    m_answerDeadline->start(MarkdownEditorMessage::stillAnswerMilliseconds);
}

void MarkdownEditorLink::answered()
{
    if (m_unanswered.isEmpty())
        return;
    if (--m_unanswered.front().second == 0)
        m_unanswered.removeFirst();
    // It got somewhere: the next answer gets its own time.
    if (m_unanswered.isEmpty())
        m_answerDeadline->stop();
    else
        waitForAnswer();
}

void MarkdownEditorLink::answerLate()
{
    if (m_state != State::connected || m_unanswered.isEmpty())
        return;
    // One busy (on a loaded machine) gets the rest of its time; a stopped one is not waited for.
    if (!m_waitedForBusy && m_progress()) {
        m_waitedForBusy = true;
        m_answerDeadline->start(
            MarkdownEditorMessage::answerMilliseconds - MarkdownEditorMessage::stillAnswerMilliseconds);
        return;
    }
    SystemLog::write(logPrefix,
        QStringLiteral("no answer in time; it is left running with its windows and a new editor "
                       "takes the requests"));
    QProcess* process = std::exchange(m_process, nullptr);
    LineChannel* channel = std::exchange(m_channel, nullptr);
    process->disconnect(this);
    channel->disconnect(this);
    auto* aside = new AsideMarkdownEditor(process, channel, this);
    connect(aside, &AsideMarkdownEditor::received, this, &MarkdownEditorLink::received);
    m_state = State::stopped;
    QList<MarkdownEditorMessage> again;
    for (const auto& [message, answers] : std::exchange(m_unanswered, {}))
        again.append(message);
    m_waiting = again + m_waiting;
    start();
}

void MarkdownEditorLink::handleLine(const QByteArray& line)
{
    const MarkdownEditorMessage::Decoded decoded = MarkdownEditorMessage::decode(line);
    const std::optional<MarkdownEditorMessage>& message = decoded.message;
    if (!message) {
        SystemLog::write(logPrefix, QStringLiteral("refused a message: ") + decoded.refusal);
        return;
    }
    if (message->kind == MarkdownEditorMessage::Kind::mismatch) {
        SystemLog::write(logPrefix,
            QStringLiteral(
                "speaks version %1 of the messages, this Ombril %2: ending it until Ombril restarts")
                .arg(message->version)
                .arg(MarkdownEditorMessage::protocolVersion));
        m_incompatible = true;
        endProcess();
        return;
    }
    if (message->kind == MarkdownEditorMessage::Kind::shown
        || message->kind == MarkdownEditorMessage::Kind::hidden)
        answered();
    if (message->kind != MarkdownEditorMessage::Kind::idle) {
        emit received(*message);
        return;
    }
    // An idle editor that has not yet seen everything sent gets a window again for it.
    if (m_state != State::connected || message->handled != m_delivered)
        return;
    MarkdownEditorMessage end;
    end.kind = MarkdownEditorMessage::Kind::end;
    m_channel->send(end.encoded());
    letGo();
}

void MarkdownEditorLink::letGo()
{
    // It holds nothing of the user's any more. Its channel goes with its process, so that the
    // word to end reaches it; an editor also ends when its channel closes.
    QProcess* process = std::exchange(m_process, nullptr);
    LineChannel* channel = std::exchange(m_channel, nullptr);
    process->disconnect(this);
    channel->disconnect(this);
    channel->setParent(process);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    QTimer::singleShot(letGoMilliseconds, process, &QProcess::kill);
    m_letGo.removeAll(nullptr);
    m_letGo.append(process);
    m_state = State::stopped;
    forgetRequests();
}

void MarkdownEditorLink::channelClosed()
{
    if (m_state != State::connected)
        return;
    // Its end of the socket closed, or it left too much unread: either way it is of no more use.
    SystemLog::write(logPrefix, QStringLiteral("its channel closed; ending it"));
    endProcess();
}

void MarkdownEditorLink::endProcess()
{
    m_state = State::abandoned;
    forgetRequests();
    if (m_channel)
        m_channel->close();
    if (!m_process)
        return;
    m_process->terminate();
    QTimer::singleShot(endWaitMilliseconds, m_process, &QProcess::kill);
}

void MarkdownEditorLink::processEnded()
{
    stopListening();
    if (m_channel) {
        m_channel->disconnect(this);
        m_channel->deleteLater();
        m_channel = nullptr;
    }
    if (m_process) {
        m_process->disconnect(this);
        m_process->deleteLater();
        m_process = nullptr;
    }
    m_state = State::stopped;
    forgetRequests();
    if (m_incompatible) {
        m_waiting.clear();
        emit incompatible();
        return;
    }
    SystemLog::write(logPrefix, QStringLiteral("stopped unexpectedly"));
    m_waiting.clear();
    emit stoppedUnexpectedly();
}

void MarkdownEditorLink::forgetRequests()
{
    m_unanswered.clear();
    m_answerDeadline->stop();
}

void MarkdownEditorLink::stopListening()
{
    if (m_server < 0)
        return;
    // Possibly called from the notifier's own signal: it goes away once that has returned.
    m_serverNotifier->setEnabled(false);
    m_serverNotifier->deleteLater();
    m_serverNotifier = nullptr;
    ::close(m_server);
    m_server = -1;
    ::unlink(QFile::encodeName(m_socketPath).constData());
}

} // namespace quorvel
