#pragma once

#include <QByteArray>

namespace quorvel {

// Splits a byte stream into lines ended by a line feed, holding at most `maximumFrameBytes`
// of an unfinished line. A line longer than that is an overflow: the stream cannot be trusted.
class LineFrameBuffer {
public:
    explicit LineFrameBuffer(qsizetype maximumFrameBytes)
        : m_maximum(maximumFrameBytes)
    {
    }

    enum class Next { frame, none, overflow };

    // False when the bytes make an unfinished line longer than the limit.
    bool append(const QByteArray& bytes);
    // The next whole line (without its line feed, possibly empty), none, or an overflow.
    Next next(QByteArray& frame);
    void clear() { m_buffer.clear(); }
    qsizetype pendingBytes() const { return m_buffer.size(); }

private:
    qsizetype m_maximum;
    QByteArray m_buffer;
};

} // namespace quorvel
