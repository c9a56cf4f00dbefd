#pragma once

#include "core/capture/ScreenCaptureResult.h"

#include <QByteArray>

#include <functional>
#include <optional>

namespace quorvel {

// The capture sound: once after a copied screenshot with an image, when the setting is on.
// Main thread.
class CaptureSuccessFeedbackController {
public:
    CaptureSuccessFeedbackController(
        std::function<void()> playSystemSound, std::function<bool()> isSoundEnabled)
        : m_playSystemSound(std::move(playSystemSound))
        , m_isSoundEnabled(std::move(isSoundEnabled))
    {
    }

    void handle(const ScreenCaptureResult& result, const std::optional<QByteArray>& imageData) const
    {
        if (result.action != CaptureOverlayAction::copy || !imageData)
            return;
        if (m_isSoundEnabled() && m_playSystemSound)
            m_playSystemSound();
    }

private:
    std::function<void()> m_playSystemSound;
    std::function<bool()> m_isSoundEnabled;
};

} // namespace quorvel
