#pragma once

#include "core/execution/ActionRegistry.h"
#include "core/execution/ActionRegistryError.h"

#include <optional>
#include <ostream>

namespace quorvel::fakes {

// What one registry run gave: its result or its error, comparable as one value.
struct RegistryOutcome {
    std::optional<ActionResult> result;
    std::optional<ActionRegistryError> error;

    friend bool operator==(const RegistryOutcome&, const RegistryOutcome&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const RegistryOutcome& outcome)
{
    if (outcome.result)
        out << "result '" << outcome.result->title.toStdString() << "' / '"
            << outcome.result->detail.toStdString() << "' / '"
            << (outcome.result->receipt ? outcome.result->receipt->message.toStdString() : "-") << "'";
    if (outcome.error)
        out << "error " << outcome.error->what();
    return out;
}

inline RegistryOutcome runRegistry(const ActionRegistry& registry, const ActionBinding& binding)
{
    try {
        return { registry.execute(binding), std::nullopt };
    } catch (const ActionRegistryError& error) {
        return { std::nullopt, error };
    }
}

} // namespace quorvel::fakes
