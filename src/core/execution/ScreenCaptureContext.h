#pragma once

#include "core/annotation/ScreenshotExportOptions.h"
#include "core/capture/ArmedTransientCapture.h"
#include "core/capture/CaptureOverlayPresenting.h"
#include "core/capture/ScreenCaptureRegion.h"

#include <QList>

#include <functional>

#include <memory>
#include <optional>

namespace quorvel {

class CaptureCountdown;

// What a capture's selection takes from the application, asked on the main thread as each run
// needs it. Each answer left alone is its default, named in its comment.
class ScreenCaptureContext {
public:
    virtual ~ScreenCaptureContext() = default;

    // The set armed before the key fired, handed over once; never armed.
    virtual std::optional<ArmedTransientCapture> takeArmedCapture() { return std::nullopt; }
    virtual std::optional<ScreenCaptureRegion> lastRegion() const { return std::nullopt; } // none
    virtual QList<ScreenCaptureRegion> recentRegions() const { return {}; } // none
    virtual bool instantCapture() const { return false; } // off
    virtual ScreenshotExportOptions exportOptions() const { return ScreenshotExportOptions::none(); }
    // The number of the display the user works in, which a capture of the full screen copies;
    // nothing: display 1.
    virtual std::optional<qint64> workDisplayNumber() const { return std::nullopt; }
    // A new overlay per run; nothing: no overlay exists in this build, interactive captures are
    // unavailable.
    virtual std::unique_ptr<CaptureOverlayPresenting> makeOverlay() { return nullptr; }
    // Delayed captures wait on it; nothing: the delay runs out at once.
    virtual CaptureCountdown* countdown() { return nullptr; }
    // Calls `ready` once the windows of this application that were hidden, the panel that started
    // the capture among them, are off the screen the displays are frozen from; at once by default.
    virtual void whenOwnWindowsLeft(std::function<void()> ready) { ready(); }
};

} // namespace quorvel
