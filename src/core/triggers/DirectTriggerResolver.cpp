/*
 * Builds the ordered table from direct key to visible binding and answers lookups from it. The
 * constructor and binding() both pass key text through normalizedKey(), so stored and typed keys
 * meet in the same form. Collisions are collected over the whole list before anything is thrown,
 * so the error names every claimant of the reported key.
 */
#include "core/triggers/DirectTriggerResolver.h"

#include "core/actions/FeatureModules.h"

namespace quorvel {

DirectTriggerResolver::DirectTriggerResolver(
    const QList<ActionBinding>& bindings, const FeatureModuleState& featureModuleState)
{
    QMap<QString, QStringList> claimantsByKey; // only keys claimed more than once
    for (const ActionBinding& binding : FeatureModules::visibleBindings(bindings, featureModuleState)) {
        const std::optional<QString> key = normalizedKey(binding.directKey);
        if (!key)
            continue;
        const auto holder = m_bindingsByKey.constFind(*key);
        if (holder == m_bindingsByKey.cend()) {
            m_bindingsByKey.insert(*key, binding);
            continue;
        }
        QStringList& claimants = claimantsByKey[*key];
        // The first collision also records the binding that already holds the key; later ones add
        // only themselves. Bindings a, b and c on one key give the list a, b, c.
        if (claimants.isEmpty())
            claimants.append(holder->id);
        claimants.append(binding.id);
    }
    // The lowest key is reported, so the message does not depend on which collision came first.
    if (!claimantsByKey.isEmpty())
        throw DirectTriggerResolverError::duplicateDirectKey(
            claimantsByKey.firstKey(), claimantsByKey.first());
}

std::optional<QString> DirectTriggerResolver::normalizedKey(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString key = text->trimmed().toLower();
    if (key.size() != 1)
        return std::nullopt;
    const QChar c = key.front();
    // Only ASCII passes: " K " becomes "k" and is accepted, while "kk" fails the length test and
    // "é" fails here.
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
        return key;
    return std::nullopt;
}

std::optional<ActionBinding> DirectTriggerResolver::binding(const QString& key) const
{
    const std::optional<QString> normalized = normalizedKey(key);
    if (!normalized)
        return std::nullopt;
    const auto found = m_bindingsByKey.constFind(*normalized);
    if (found == m_bindingsByKey.cend())
        return std::nullopt;
    return *found;
}

QStringList DirectTriggerResolver::globalTriggerKeys() const
{
    QStringList keys;
    // QMap iterates in key order, so the result is ascending without a sort.
    for (auto it = m_bindingsByKey.cbegin(); it != m_bindingsByKey.cend(); ++it) {
        if (it->isGlobalTrigger())
            keys.append(it.key());
    }
    return keys;
}

} // namespace quorvel
