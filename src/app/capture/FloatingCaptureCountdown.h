#pragma once

#include "core/capture/CaptureCountdown.h"

namespace quorvel {

// The delayed capture's countdown as the floating badge shows it; Escape cancels it.
class FloatingCaptureCountdown final : public CaptureCountdown {
    Q_OBJECT

public:
    using CaptureCountdown::CaptureCountdown;

    void start(int seconds) override;
    void stop() override;
};

} // namespace quorvel
