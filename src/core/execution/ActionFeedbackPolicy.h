#pragma once

#include "core/actions/ActionBinding.h"
#include "core/actions/ActionReceipt.h"
#include "core/actions/ActionResult.h"
#include "core/execution/ActionFailure.h"

#include <optional>

namespace quorvel::ActionFeedbackPolicy {

// The floating receipt after a successful run: the result's own receipt, else for a built-in the
// registry runs "✓ " with its title and detail; nothing for everything else.
std::optional<ActionReceipt> successReceipt(const ActionBinding& binding, const ActionResult& result);

// "⚠ " with the error's description; nothing for a cancelled screenshot or a blank description.
std::optional<ActionReceipt> failureReceipt(const ActionFailure& failure);

} // namespace quorvel::ActionFeedbackPolicy
