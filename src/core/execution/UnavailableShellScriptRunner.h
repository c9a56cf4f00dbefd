#pragma once

#include "core/execution/ActionRegistryError.h"
#include "core/execution/ShellScriptRunning.h"

namespace quorvel {

// Runs nothing: every script reports shell scripts as unavailable.
class UnavailableShellScriptRunner final : public ShellScriptRunning {
public:
    void run(const QUrl&, bool) override
    {
        throw ActionRegistryError(ActionRegistryError::Case::shellScriptUnavailable);
    }
};

} // namespace quorvel
