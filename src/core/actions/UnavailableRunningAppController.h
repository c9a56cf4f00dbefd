#pragma once

#include "core/actions/RunningAppControlling.h"

namespace quorvel {

// Lets the core run without the platform: nothing runs and nothing can be quit.
class UnavailableRunningAppController final : public RunningAppControlling {
public:
    bool isRunning(const QString& appPath) override { return false; }
    bool quit(const QString& appPath) override { return false; }
};

} // namespace quorvel
