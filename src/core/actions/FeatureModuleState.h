#pragma once

#include "core/actions/FeatureModuleID.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace quorvel {

// Which feature modules are switched off. A plain value: the settings model builds a fresh one
// on every read. A required module is never held, whichever way a state is made.
class FeatureModuleState {
public:
    // Nothing disabled.
    FeatureModuleState() = default;
    explicit FeatureModuleState(QSet<FeatureModuleID> disabledModuleIDs);

    // Stored names as the preference and the environment give them: names that match no module
    // exactly are dropped, duplicates collapse.
    static FeatureModuleState fromDisabledRawValues(const QStringList& rawValues);
    static FeatureModuleState allEnabled() { return {}; }

    const QSet<FeatureModuleID>& disabledModuleIDs() const { return m_disabledModuleIDs; }
    // Stored names sorted ascending by character code: the persistence form.
    QStringList disabledRawValues() const;

    // A required module is enabled in every state.
    bool isEnabled(FeatureModuleID id) const;
    // A new state; switching a required module off leaves it on.
    FeatureModuleState setting(FeatureModuleID id, bool enabled) const;

    bool isBuiltInActionEnabled(const QString& actionID) const;
    // English titles of the disabled, non-required modules that own the action, in declaration
    // order of the modules.
    QStringList disabledModuleTitles(const QString& actionID) const;

    friend bool operator==(const FeatureModuleState&, const FeatureModuleState&) = default;

private:
    QSet<FeatureModuleID> m_disabledModuleIDs;
};

} // namespace quorvel
