#pragma once

#include "core/actions/ActionResult.h"
#include "core/execution/ActionFailure.h"

#include <variant>

namespace quorvel {

// What one run produced: its result, or the error it failed with.
class ActionOutcome {
public:
    ActionOutcome(ActionResult result)
        : m_value(std::move(result))
    {
    }
    ActionOutcome(ActionFailure failure)
        : m_value(std::move(failure))
    {
    }

    bool succeeded() const { return std::holds_alternative<ActionResult>(m_value); }
    const ActionResult* result() const { return std::get_if<ActionResult>(&m_value); }
    const ActionFailure* failure() const { return std::get_if<ActionFailure>(&m_value); }

private:
    std::variant<ActionResult, ActionFailure> m_value;
};

} // namespace quorvel
