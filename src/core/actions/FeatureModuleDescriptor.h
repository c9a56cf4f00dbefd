#pragma once

#include "core/actions/FeatureModuleID.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// One feature module of the fixed catalogue. Its Chinese title and summary live with the
// localisation tables.
struct FeatureModuleDescriptor {
    FeatureModuleID id = FeatureModuleID::launcherCore;
    QString title; // English
    QString summary; // English, one sentence or a few
    QStringList actionIDs; // the built-in actions the module owns
    bool isRequired = false;
    std::optional<QString> lockedReason; // why a required module cannot be switched off

    bool isToggleable() const { return !isRequired; }

    friend bool operator==(const FeatureModuleDescriptor&, const FeatureModuleDescriptor&) = default;
};

} // namespace quorvel
