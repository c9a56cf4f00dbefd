#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace quorvel {

// One connected local socket carrying lines ("\n"-terminated) both ways, without ever blocking
// the thread: what cannot be written at once waits for the socket to drain. A line longer than
// the limit, an end of the connection, or a peer leaving more than `maximumUnsentFactor` times
// the limit unread closes the channel. Owns the descriptor. Main thread.
class LineChannel : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype maximumUnsentFactor = 4;

    LineChannel(int descriptor, qsizetype maximumLineSize, QObject* parent = nullptr);
    ~LineChannel() override;

    bool isOpen() const { return m_descriptor >= 0; }
    // `line` ends in "\n". Nothing once closed.
    void send(const QByteArray& line);
    void close();

signals:
    // Without its "\n".
    void lineReceived(const QByteArray& line);
    // The peer went away, broke the rules or stopped reading; emitted once, not for close().
    void closed();

private:
    void readAvailable();
    void writePending();
    void closeAfterFailure();

    int m_descriptor;
    qsizetype m_maximumLineSize;
    QSocketNotifier* m_reader = nullptr;
    QSocketNotifier* m_writer = nullptr;
    QByteArray m_received;
    QByteArray m_unsent;
};

} // namespace quorvel
