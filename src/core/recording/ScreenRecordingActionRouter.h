#pragma once

#include "core/recording/ScreenRecordingState.h"

#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

// The one place that decides whether a stop, pause or resume applies; every control that stops
// or pauses (built-ins, tray menu, HUD, quit gate) goes through it. The calls answer an error
// text or nothing.
struct ScreenRecordingActionRouter {
    using Call = std::function<std::optional<QString>()>;

    std::function<ScreenRecordingState()> state;
    Call pause;
    Call resume;
    Call stop;
    std::function<void(const QString&)> setStatus;

    void stopActiveRecording() const;
    void togglePause() const;
};

} // namespace quorvel
