#pragma once

#include "core/execution/ScreenCaptureContext.h"

#include <functional>
#include <memory>

namespace x11kit {

// The application's side of a capture reduced to its overlay: every other answer is the default.
class OverlayCaptureContext final : public quorvel::ScreenCaptureContext {
public:
    using Factory = std::function<std::unique_ptr<quorvel::CaptureOverlayPresenting>()>;

    explicit OverlayCaptureContext(Factory makeOverlay)
        : m_makeOverlay(std::move(makeOverlay))
    {
    }

    std::unique_ptr<quorvel::CaptureOverlayPresenting> makeOverlay() override { return m_makeOverlay(); }

private:
    Factory m_makeOverlay;
};

} // namespace x11kit
