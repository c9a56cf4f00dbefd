/*
 * Refuses captures in both steps with the same error: render() throws it, while a selection
 * reports it by signal after start().
 */
#pragma once

#include "core/execution/ActionRegistryError.h"
#include "core/execution/ScreenCapturing.h"

#include <QTimer>

namespace quorvel {

// Captures nothing: every selection fails with screen capture unavailable.
class UnavailableScreenCapturer final : public ScreenCapturing {
public:
    std::unique_ptr<ScreenCaptureSelection> select(const ScreenCaptureRequest&) override
    {
        return std::make_unique<Refused>();
    }
    CapturedScreenshot render(const ScreenCaptureSelected&) const override { throw unavailable(); }

private:
    class Refused final : public ScreenCaptureSelection {
    public:
        void start() override
        {
            // Waits for the event loop, so start() returns before the signal is sent. With this as
            // context, a selection destroyed first never runs the lambda.
            QTimer::singleShot(0, this, [this] {
                if (!m_cancelled)
                    emit failed(ActionFailure(unavailable()));
            });
        }
        // Read when the timer fires, so cancelling after start() still silences the failure.
        void cancel() override { m_cancelled = true; }

    private:
        bool m_cancelled = false;
    };

    static ActionRegistryError unavailable()
    {
        return ActionRegistryError(ActionRegistryError::Case::screenCaptureUnavailable);
    }
};

} // namespace quorvel
