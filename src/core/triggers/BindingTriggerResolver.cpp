/*
 * Turns a binding list into canonical form, validates it as a whole, then indexes the visible part
 * for lookup. The order decides which error a caller sees: first malformed fields, binding by
 * binding, then a direct key held twice, then overlapping double taps. The hidden bindings are
 * filtered out only after these checks, and both lookup tables are filled from the same visible
 * list.
 */
#include "core/triggers/BindingTriggerResolver.h"

#include "core/actions/FeatureModules.h"
#include "core/triggers/DoubleTapModifierValue.h"

namespace quorvel {
namespace {

// Within one binding a bad direct key is reported before a global trigger without key, which
// is reported before a bad double-tap value.
ActionBinding canonicalized(const ActionBinding& binding)
{
    ActionBinding result = binding;
    if (binding.directKey) {
        result.directKey = DirectTriggerResolver::normalizedKey(binding.directKey);
        if (!result.directKey)
            throw BindingTriggerResolverError::invalidDirectKey(binding.id, *binding.directKey);
    }
    // A key that is present but malformed has already thrown above, so this catches only a missing
    // one.
    if (binding.globalTrigger == true && !binding.directKey)
        throw BindingTriggerResolverError::globalTriggerRequiresDirectKey(binding.id);
    // False and absent both mean no global trigger; storing only absent gives the canonical list
    // one form for it.
    if (binding.globalTrigger == false)
        result.globalTrigger.reset();
    if (binding.doubleTapModifier) {
        result.doubleTapModifier = DoubleTapModifierValue::normalized(*binding.doubleTapModifier);
        if (!result.doubleTapModifier)
            throw BindingTriggerResolverError::invalidDoubleTapModifier(
                binding.id, *binding.doubleTapModifier);
    }
    return result;
}

// Expects canonical values. Each pair is compared once, with i before j, so the error names the
// earlier binding first; with holders A, B and C the order is A-B, A-C, B-C.
void rejectOverlappingDoubleTaps(const QList<ActionBinding>& bindings)
{
    QList<const ActionBinding*> holders;
    for (const ActionBinding& binding : bindings) {
        if (binding.doubleTapModifier)
            holders.append(&binding);
    }
    for (qsizetype i = 0; i < holders.size(); ++i) {
        for (qsizetype j = i + 1; j < holders.size(); ++j) {
            const QString& first = *holders[i]->doubleTapModifier;
            const QString& second = *holders[j]->doubleTapModifier;
            if (DoubleTapModifierValue::conflicts(first, second))
                throw BindingTriggerResolverError::conflictingDoubleTapModifiers(
                    first, second, { holders[i]->id, holders[j]->id });
        }
    }
}

} // namespace

BindingTriggerResolver::BindingTriggerResolver(
    const QList<ActionBinding>& bindings, const FeatureModuleState& featureModuleState)
    : m_canonicalBindings(canonicalizedBindings(bindings))
{
    // Built only to throw for a key held twice among all bindings, hidden ones included.
    [[maybe_unused]] const DirectTriggerResolver everyKey(
        m_canonicalBindings, FeatureModuleState::allEnabled());
    rejectOverlappingDoubleTaps(m_canonicalBindings);

    const QList<ActionBinding> visible
        = FeatureModules::visibleBindings(m_canonicalBindings, featureModuleState);
    // The list is already filtered by the caller's module state, so the all-enabled state is
    // passed instead of filtering twice.
    m_directResolver = DirectTriggerResolver(visible, FeatureModuleState::allEnabled());
    for (const ActionBinding& binding : visible) {
        if (binding.doubleTapModifier)
            m_doubleTapBindings.insert(*binding.doubleTapModifier, binding);
    }
}

QList<ActionBinding> BindingTriggerResolver::canonicalizedBindings(const QList<ActionBinding>& bindings)
{
    QList<ActionBinding> result;
    result.reserve(bindings.size());
    for (const ActionBinding& binding : bindings)
        result.append(canonicalized(binding));
    return result;
}

std::optional<ActionBinding> BindingTriggerResolver::bindingForDoubleTap(
    GlobalTriggerModifier family, std::optional<DoubleTapSide> side) const
{
    // The first candidate with a binding wins, so the order given by candidates() is the
    // precedence; an empty candidate list finds nothing.
    for (const QString& candidate : DoubleTapModifierValue::candidates(family, side)) {
        const auto found = m_doubleTapBindings.constFind(candidate);
        if (found != m_doubleTapBindings.cend())
            return *found;
    }
    return std::nullopt;
}

} // namespace quorvel
