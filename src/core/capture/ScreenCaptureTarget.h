#pragma once

#include "core/actions/EnumCases.h"

namespace quorvel {

// What a capture request asks for; stored by case name.
enum class ScreenCaptureTarget { region, window, fullScreen, delayed, systemInteractive };

template <> struct EnumCases<ScreenCaptureTarget> {
    static constexpr std::array<EnumCase<ScreenCaptureTarget>, 5> cases { {
        { ScreenCaptureTarget::region, "region" },
        { ScreenCaptureTarget::window, "window" },
        { ScreenCaptureTarget::fullScreen, "fullScreen" },
        { ScreenCaptureTarget::delayed, "delayed" },
        { ScreenCaptureTarget::systemInteractive, "systemInteractive" },
    } };
};

namespace ScreenCaptureTargets {
// The countdown of a delayed capture, in seconds.
constexpr int defaultDelaySeconds = 3;
} // namespace ScreenCaptureTargets

} // namespace quorvel
