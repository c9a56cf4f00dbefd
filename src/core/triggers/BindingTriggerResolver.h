#pragma once

#include "core/actions/ActionBinding.h"
#include "core/actions/FeatureModuleState.h"
#include "core/triggers/BindingTriggerResolverError.h"
#include "core/triggers/DirectTriggerResolver.h"
#include "core/triggers/DoubleTapSide.h"
#include "core/triggers/GlobalTriggerModifier.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The validated index of every trigger in a binding list. Built, never edited: a change of
// the list or of the feature modules builds a new one. Validation covers every binding, hidden
// ones included, so a hidden binding still reserves its key; the lookups see only the bindings
// the module state leaves visible.
class BindingTriggerResolver {
public:
    // No bindings.
    BindingTriggerResolver() = default;
    // Throws BindingTriggerResolverError for malformed or overlapping triggers and
    // DirectTriggerResolverError for a direct key held twice.
    BindingTriggerResolver(
        const QList<ActionBinding>& bindings, const FeatureModuleState& featureModuleState);

    // The list in the same order with trimmed, lower-cased direct keys, no false global
    // triggers and canonical double-tap values; every other field is untouched. Throws
    // BindingTriggerResolverError for the first binding that breaks a rule.
    static QList<ActionBinding> canonicalizedBindings(const QList<ActionBinding>& bindings);

    // Every binding, hidden ones included: the list callers save and show.
    const QList<ActionBinding>& canonicalBindings() const { return m_canonicalBindings; }
    const DirectTriggerResolver& directResolver() const { return m_directResolver; }
    const QHash<QString, ActionBinding>& doubleTapBindings() const { return m_doubleTapBindings; }

    QStringList directKeys() const { return m_directResolver.keys(); }
    // The keys to register as global hotkeys, ascending.
    QStringList globalDirectTriggerKeys() const { return m_directResolver.globalTriggerKeys(); }
    std::optional<ActionBinding> bindingForDirectKey(const QString& key) const
    {
        return m_directResolver.binding(key);
    }
    // The binding on the exact key wins over one on the whole family; an unresolved side runs
    // nothing.
    std::optional<ActionBinding> bindingForDoubleTap(
        GlobalTriggerModifier family, std::optional<DoubleTapSide> side) const;

private:
    QList<ActionBinding> m_canonicalBindings;
    DirectTriggerResolver m_directResolver;
    QHash<QString, ActionBinding> m_doubleTapBindings; // canonical value to visible binding
};

} // namespace quorvel
