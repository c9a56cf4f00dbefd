#pragma once

#include "core/actions/ActionBinding.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace quorvel {

// What applying or replacing a binding list from the settings window came to.
struct SettingsBindingUpdate {
    QString error; // shown in red; empty on success
    QList<ActionBinding> bindings; // as saved and in effect
    QSet<QString> unavailableGlobalKeys;
    std::optional<QString> backupPath; // the seed reset's copy of the previous file
    std::optional<QString> editedElsewhereCopy; // the copy of a file changed by hand, then replaced
    explicit operator bool() const { return error.isEmpty(); }
};

} // namespace quorvel
