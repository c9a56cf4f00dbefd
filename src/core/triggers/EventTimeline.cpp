#include "core/triggers/EventTimeline.h"

namespace quorvel {

double EventTimeline::seconds(quint32 serverMilliseconds)
{
    if (!m_started) {
        m_started = true;
        m_latestStamp = serverMilliseconds;
        m_latestUnwrapped = serverMilliseconds;
    }
    // The signed distance modulo 2^32 from the latest stamp: across a wrap it stays small, and
    // an event of another device that arrives a little late lands just before the latest.
    const qint64 unwrapped = m_latestUnwrapped + qint32(serverMilliseconds - m_latestStamp);
    if (unwrapped > m_latestUnwrapped) {
        m_latestStamp = serverMilliseconds;
        m_latestUnwrapped = unwrapped;
    }
    return double(unwrapped) / 1000.0;
}

} // namespace quorvel
