/*
 * Holds sent keys in sending order and lets each account for one incoming event at most, dropping
 * expired entries before every use.
 */
#include "core/triggers/InjectedKeyLedger.h"

namespace quorvel {

void InjectedKeyLedger::noteSent(quint32 keyCode, bool down, double at)
{
    forgetOlderThan(at);
    m_sent.append({ keyCode, down, at });
}

bool InjectedKeyLedger::takeOwn(quint32 keyCode, bool down, double at)
{
    forgetOlderThan(at);
    for (qsizetype index = 0; index < m_sent.size(); ++index) {
        const Sent& sent = m_sent[index];
        // A key sent after the event was read cannot have caused it.
        if (sent.keyCode == keyCode && sent.down == down && sent.at <= at) {
            m_sent.remove(index);
            return true;
        }
    }
    return false;
}

void InjectedKeyLedger::forgetOlderThan(double at)
{
    m_sent.removeIf([at](const Sent& sent) { return at - sent.at > matchWindowSeconds; });
}

} // namespace quorvel
