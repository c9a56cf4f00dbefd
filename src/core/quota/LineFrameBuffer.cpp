/*
 * Collects bytes and cuts them at line feeds, checking each line's length against the limit.
 */
#include "core/quota/LineFrameBuffer.h"

namespace quorvel {

bool LineFrameBuffer::append(const QByteArray& bytes)
{
    m_buffer.append(bytes);
    return m_buffer.size() <= m_maximum || m_buffer.contains('\n');
}

LineFrameBuffer::Next LineFrameBuffer::next(QByteArray& frame)
{
    const qsizetype feed = m_buffer.indexOf('\n');
    if (feed < 0)
        return m_buffer.size() > m_maximum ? Next::overflow : Next::none;
    // An overflow leaves the buffer as it is, so later calls report it again until clear().
    if (feed > m_maximum)
        return Next::overflow;
    frame = m_buffer.left(feed);
    m_buffer.remove(0, feed + 1);
    return Next::frame;
}

} // namespace quorvel
