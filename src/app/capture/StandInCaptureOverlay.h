#pragma once

#include "core/capture/CaptureOverlayPresenting.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace quorvel {

// A stand-in for the selection overlay, to time and test the capture path without it
// (QUORVEL_CAPTURE_STANDIN_OVERLAY=1): one borderless window over the main display showing its
// frozen picture, mapped at once. Return takes that whole display with the default action;
// Escape or a click cancels.
class StandInCaptureOverlay final : public CaptureOverlayPresenting {
public:
    StandInCaptureOverlay();
    ~StandInCaptureOverlay() override;

    void beginOverlay(const CaptureOverlayRequest& request, Completion completion) override;

private:
    class View;
    std::unique_ptr<View> m_view;
};

} // namespace quorvel
