/*
 * Passes the values of each persist call straight to the relay, which must be callable.
 */
#include "app/markdown/RelayedPreferenceStore.h"

namespace quorvel {

RelayedPreferenceStore::RelayedPreferenceStore(std::function<void(const QJsonObject& values)> relay)
    : m_relay(std::move(relay))
{
}

void RelayedPreferenceStore::persist(const QJsonObject& values)
{
    m_relay(values);
}

} // namespace quorvel
