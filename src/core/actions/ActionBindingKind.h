#pragma once

#include <QString>

#include <array>
#include <optional>

namespace quorvel {

// What a binding opens. Stored by case name.
enum class ActionBindingKind { app, folder, url, builtInAction, appGroup, shellScript };

namespace ActionBindingKinds {
inline constexpr std::array<ActionBindingKind, 6> all = {
    ActionBindingKind::app,
    ActionBindingKind::folder,
    ActionBindingKind::url,
    ActionBindingKind::builtInAction,
    ActionBindingKind::appGroup,
    ActionBindingKind::shellScript,
};
QString storedName(ActionBindingKind kind);
// Case-sensitive: "App" is no kind.
std::optional<ActionBindingKind> fromStoredName(const QString& name);
} // namespace ActionBindingKinds

} // namespace quorvel
