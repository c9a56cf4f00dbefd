/*
 * Keeps the set of switched-off modules and answers questions about it. Both
 * fromDisabledRawValues() and setting() hand their set to the explicit constructor, which strips
 * required modules, so that rule lives in one place. Questions about actions go to the
 * FeatureModules catalogue, and the answer comes back through isEnabled().
 */
#include "core/actions/FeatureModuleState.h"

#include "core/actions/FeatureModules.h"

#include <algorithm>

namespace quorvel {
namespace {

bool isRequired(FeatureModuleID id)
{
    const FeatureModuleDescriptor* module = FeatureModules::descriptor(id);
    // An id with no catalogue row counts as not required, so it can be held as disabled.
    return module && module->isRequired;
}

} // namespace

FeatureModuleState::FeatureModuleState(QSet<FeatureModuleID> disabledModuleIDs)
    : m_disabledModuleIDs(std::move(disabledModuleIDs))
{
    m_disabledModuleIDs.removeIf(isRequired);
}

FeatureModuleState FeatureModuleState::fromDisabledRawValues(const QStringList& rawValues)
{
    QSet<FeatureModuleID> ids;
    for (const QString& rawValue : rawValues) {
        if (const std::optional<FeatureModuleID> id = fromStoredName<FeatureModuleID>(rawValue))
            ids.insert(*id);
    }
    return FeatureModuleState(std::move(ids));
}

QStringList FeatureModuleState::disabledRawValues() const
{
    QStringList rawValues;
    for (const FeatureModuleID id : m_disabledModuleIDs)
        rawValues.append(storedName(id));
    // QSet iterates in no fixed order, so without the sort two equal states could give different
    // lists to store.
    std::sort(rawValues.begin(), rawValues.end());
    return rawValues;
}

bool FeatureModuleState::isEnabled(FeatureModuleID id) const
{
    return isRequired(id) || !m_disabledModuleIDs.contains(id);
}

FeatureModuleState FeatureModuleState::setting(FeatureModuleID id, bool enabled) const
{
    QSet<FeatureModuleID> ids = m_disabledModuleIDs;
    if (enabled)
        ids.remove(id);
    else
        ids.insert(id);
    // A required id inserted above does no harm, because the constructor takes it out again.
    return FeatureModuleState(std::move(ids));
}

bool FeatureModuleState::isBuiltInActionEnabled(const QString& actionID) const
{
    return FeatureModules::isBuiltInActionEnabled(actionID, *this);
}

QStringList FeatureModuleState::disabledModuleTitles(const QString& actionID) const
{
    QStringList titles;
    for (const FeatureModuleDescriptor& module : FeatureModules::modules(actionID)) {
        if (!isEnabled(module.id))
            titles.append(module.title);
    }
    return titles;
}

} // namespace quorvel
