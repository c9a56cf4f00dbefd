#pragma once

#include "core/execution/ActionRegistryError.h"

#include <QString>

#include <exception>
#include <optional>

namespace quorvel {

// The error of a failed run, as it was thrown: usually an ActionRegistryError, but a service may
// throw an error of its own, which reaches the caller unchanged.
class ActionFailure {
public:
    explicit ActionFailure(const ActionRegistryError& error);
    explicit ActionFailure(std::exception_ptr error);
    // The exception being handled; call inside a catch block.
    static ActionFailure fromCurrentException() { return ActionFailure(std::current_exception()); }

    // The registry error, or nothing for an error of another type.
    const std::optional<ActionRegistryError>& registryError() const { return m_registryError; }
    bool isRegistryError(ActionRegistryError::Case errorCase) const
    {
        return m_registryError && m_registryError->errorCase() == errorCase;
    }
    // What the user sees: for a registry error in the current language.
    QString localizedDescription() const;
    std::exception_ptr exception() const { return m_exception; }

private:
    std::exception_ptr m_exception;
    std::optional<ActionRegistryError> m_registryError;
};

} // namespace quorvel
