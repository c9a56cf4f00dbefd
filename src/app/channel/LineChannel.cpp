/*
 * Moves lines over one socket with two notifiers and two buffers. Incoming bytes gather in
 * m_received until a "\n" completes a line; outgoing ones wait in m_unsent whenever the socket
 * takes no more. The write notifier is on only while something waits. A failure in either
 * direction goes through closeAfterFailure(), while close() alone is silent.
 */
#include "app/channel/LineChannel.h"

#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvel {

LineChannel::LineChannel(int descriptor, qsizetype maximumLineSize, QObject* parent)
    : QObject(parent)
    , m_descriptor(descriptor)
    , m_maximumLineSize(maximumLineSize)
    , m_reader(new QSocketNotifier(descriptor, QSocketNotifier::Read, this))
    , m_writer(new QSocketNotifier(descriptor, QSocketNotifier::Write, this))
{
    // A socket with room is writable nearly all the time, so an idle channel would wake the event
    // loop without end.
    m_writer->setEnabled(false);
    connect(m_reader, &QSocketNotifier::activated, this, &LineChannel::readAvailable);
    connect(m_writer, &QSocketNotifier::activated, this, &LineChannel::writePending);
}

LineChannel::~LineChannel()
{
    close();
}

void LineChannel::send(const QByteArray& line)
{
    if (!isOpen())
        return;
    m_unsent.append(line);
    writePending();
    // A peer that stopped reading would have the queue grow without end. The sender may be in
    // the middle of something: it hears of the end on the next turn.
    if (isOpen() && m_unsent.size() > maximumUnsentFactor * m_maximumLineSize) {
        close();
        QMetaObject::invokeMethod(this, &LineChannel::closed, Qt::QueuedConnection);
    }
}

void LineChannel::close()
{
    if (!isOpen())
        return;
    // The notifiers stop before the descriptor is closed, since the system may give the same
    // number to another file.
    m_reader->setEnabled(false);
    m_writer->setEnabled(false);
    ::close(m_descriptor);
    m_descriptor = -1;
    m_unsent.clear();
}

void LineChannel::closeAfterFailure()
{
    close();
    emit closed();
}

void LineChannel::writePending()
{
    while (!m_unsent.isEmpty()) {
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE that would
        // end the process.
        const ssize_t written = ::send(m_descriptor, m_unsent.constData(),
            static_cast<size_t>(m_unsent.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (written <= 0) {
            closeAfterFailure();
            return;
        }
        // The socket may take only part: after 300 of 1000 bytes, the other 700 stay in front for
        // the next round.
        m_unsent.remove(0, written);
    }
    m_writer->setEnabled(!m_unsent.isEmpty());
}

void LineChannel::readAvailable()
{
    char buffer[16384];
    const ssize_t received = ::recv(m_descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    // Zero bytes mean that the peer has ended the connection.
    if (received <= 0) {
        closeAfterFailure();
        return;
    }
    m_received.append(buffer, received);
    // A receiver may close or delete this channel while handling a line.
    const QPointer<LineChannel> alive(this);
    qsizetype end;
    while (alive && isOpen() && (end = m_received.indexOf('\n')) >= 0) {
        const QByteArray line = m_received.left(end);
        m_received.remove(0, end + 1);
        emit lineReceived(line);
    }
    // What is left holds no complete line, so this check bounds how far m_received grows while a
    // "\n" is awaited.
    if (alive && isOpen() && m_received.size() > m_maximumLineSize)
        closeAfterFailure();
}

} // namespace quorvel
