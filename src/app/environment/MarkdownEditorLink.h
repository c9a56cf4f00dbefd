#pragma once

#include "app/channel/MarkdownEditorMessage.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>

#include <functional>

class QSocketNotifier;
class QTimer;

namespace quorvel {

class LineChannel;

// The Markdown editor runs as its own process, ombril-markdown, so that its browser engine never
// loads into the tray program. The link starts it on the first message, serves it a socket only
// this user can reach beside the single-instance socket (under a name of this Ombril's own),
// greets it, and hands it the messages sent meanwhile. When the editor reports its last window closed with
// every message handled, it is told to end and let go: the next message starts a new one at once, without
// waiting for the old process to be gone (a thread of it stuck on a file system that stopped answering keeps
// even an ended process from going, for as long as the file system does not answer). An editor
// that crashes, cannot start or ends on its own is reported once; the messages waiting for it are
// dropped. So is one that leaves its socket or stops reading it: it is ended. An editor that does
// not answer a request for a window within two seconds (stopped, or hung in a save on a file
// system that stopped answering; within one when it got nowhere meanwhile) is set aside with its
// windows, never ended, and the requests it left unanswered go at once to a new editor. An editor that speaks
// another version of the messages (installed after this Ombril started) is ended and never
// started again. Main thread.
class MarkdownEditorLink : public QObject {
    Q_OBJECT

public:
    // `greeting` is the first message each started editor receives.
    MarkdownEditorLink(QString program, QString socketPath, std::function<MarkdownEditorMessage()> greeting,
        QObject* parent = nullptr);
    ~MarkdownEditorLink() override;

    // QUORVEL_MARKDOWN_EDITOR, or the ombril-markdown installed with this program.
    static QString program(const QProcessEnvironment& environment);
    // "<single-instance socket without .socket>-markdown-<8 random hex digits>.socket", anew at
    // each call.
    static QString socketPathFor(const QString& dataFolder);

    // Starts the editor first when none runs.
    void send(const MarkdownEditorMessage& message);
    bool isRunning() const { return m_state != State::stopped; }
    // 0 while none runs.
    qint64 processId() const;

signals:
    // Everything the editor says but `idle`.
    void received(const quorvel::MarkdownEditorMessage& message);
    void stoppedUnexpectedly();
    // The editor on disk needs Ombril restarted; emitted once.
    void incompatible();

private:
    // `abandoned`: ended by this link, as if it had crashed.
    enum class State { stopped, starting, connected, abandoned };

    void start();
    void acceptEditor();
    void deliver(const MarkdownEditorMessage& message);
    void handleLine(const QByteArray& line);
    void channelClosed();
    void endProcess();
    void letGo();
    void processEnded();
    void stopListening();
    void waitForAnswer();
    void answered();
    void answerLate();
    void forgetRequests();

    const QString m_program;
    const QString m_socketPath;
    const std::function<MarkdownEditorMessage()> m_greeting;
    State m_state = State::stopped;
    QProcess* m_process = nullptr;
    int m_server = -1;
    QSocketNotifier* m_serverNotifier = nullptr;
    LineChannel* m_channel = nullptr;
    // For an editor still starting.
    QList<MarkdownEditorMessage> m_waiting;
    // Editors told to end whose process has not ended yet.
    QList<QPointer<QProcess>> m_letGo;
    // Requests delivered and not yet answered, in order, each with the answers it still awaits.
    QList<std::pair<MarkdownEditorMessage, int>> m_unanswered;
    QTimer* m_answerDeadline = nullptr;
    // Whether the editor's main thread got anywhere since the wait for an answer began.
    std::function<bool()> m_progress;
    bool m_waitedForBusy = false;
    qint64 m_delivered = 0;
    bool m_incompatible = false;
};

} // namespace quorvel
