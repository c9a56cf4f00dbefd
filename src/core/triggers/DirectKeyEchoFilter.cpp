/*
 * Compares each report with the last accepted one and rejects a matching echo.
 */
#include "core/triggers/DirectKeyEchoFilter.h"

namespace quorvel {

bool DirectKeyEchoFilter::accept(const QString& key, Source source, double nowSeconds)
{
    if (m_last && m_last->key == key && m_last->source != source && nowSeconds >= m_last->at
        && nowSeconds - m_last->at < echoSeconds) {
        // Forgotten after one echo, so a third report counts as a new press.
        m_last.reset();
        return false;
    }
    m_last = Seen { key, source, nowSeconds };
    return true;
}

} // namespace quorvel
