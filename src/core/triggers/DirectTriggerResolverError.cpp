/*
 * Carries a direct key and the ids of the bindings that claim it, with the message rendered once
 * at construction.
 */
#include "core/triggers/DirectTriggerResolverError.h"

namespace quorvel {

// m_what must stay declared after the other two members, because description() reads them while it
// is initialized.
DirectTriggerResolverError::DirectTriggerResolverError(QString key, QStringList bindingIDs)
    : m_key(std::move(key))
    , m_bindingIDs(std::move(bindingIDs))
    , m_what(description().toUtf8())
{
}

DirectTriggerResolverError DirectTriggerResolverError::duplicateDirectKey(QString key, QStringList bindingIDs)
{
    return DirectTriggerResolverError(std::move(key), std::move(bindingIDs));
}

QString DirectTriggerResolverError::description() const
{
    return QStringLiteral("Direct key '") + m_key + QStringLiteral("' is assigned to multiple bindings: ")
        + m_bindingIDs.join(QStringLiteral(", "));
}

} // namespace quorvel
