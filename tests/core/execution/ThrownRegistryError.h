#pragma once

#include "core/execution/ActionRegistryError.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorvel::fakes {

// The registry error `work` throws; a test failure when it throws none.
inline quorvel::ActionRegistryError thrownBy(const std::function<void()>& work)
{
    try {
        work();
    } catch (const quorvel::ActionRegistryError& error) {
        return error;
    }
    ADD_FAILURE() << "nothing was thrown";
    return quorvel::ActionRegistryError(quorvel::ActionRegistryError::Case::missingTarget);
}

} // namespace quorvel::fakes
