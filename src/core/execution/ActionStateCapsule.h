#pragma once

#include "core/actions/ActionBinding.h"

#include <QString>

#include <optional>

namespace quorvel::ActionStateCapsule {

// The working text shown while a slow built-in runs, in the current language; nothing for every
// other binding.
std::optional<QString> workingMessage(const ActionBinding& binding);

} // namespace quorvel::ActionStateCapsule
