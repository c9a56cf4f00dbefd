#pragma once

#include "core/actions/ActionBinding.h"
#include "core/actions/FeatureModuleState.h"
#include "core/triggers/DirectTriggerResolverError.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The direct key of a binding is one letter or digit, typed in the panel or pressed with a
// trigger modifier anywhere. This is the one rule that turns key text into a direct key, and
// the table from key to the visible binding that owns it.
class DirectTriggerResolver {
public:
    // An empty table.
    DirectTriggerResolver() = default;
    // Bindings hidden by the module state take no key; bindings without a usable key are
    // skipped. Throws DirectTriggerResolverError when two visible bindings claim one key.
    DirectTriggerResolver(const QList<ActionBinding>& bindings, const FeatureModuleState& featureModuleState);

    // Trimmed of white space and line breaks and lower-cased, the text must be exactly one of
    // "a"–"z" or "0"–"9"; anything else is no direct key.
    static std::optional<QString> normalizedKey(const std::optional<QString>& text);

    // The binding of the key as typed (any case, surrounding white space allowed).
    std::optional<ActionBinding> binding(const QString& key) const;
    // Ascending text order, digits before letters.
    QStringList keys() const { return m_bindingsByKey.keys(); }
    QStringList globalTriggerKeys() const;

    const QMap<QString, ActionBinding>& bindingsByKey() const { return m_bindingsByKey; }

private:
    QMap<QString, ActionBinding> m_bindingsByKey; // ordered by key
};

} // namespace quorvel
