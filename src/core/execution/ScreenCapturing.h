#pragma once

#include "core/capture/CapturedScreenshot.h"
#include "core/execution/ScreenCaptureRequest.h"
#include "core/execution/ScreenCaptureSelection.h"

#include <memory>

namespace quorvel {

// Screenshots in two steps: the selection on the main thread, which reports by signals, and the
// picture made from it on any thread.
class ScreenCapturing {
public:
    virtual ~ScreenCapturing() = default;

    // Main thread; the owner starts it.
    virtual std::unique_ptr<ScreenCaptureSelection> select(const ScreenCaptureRequest& request) = 0;
    // Any thread: the selection cropped, shaped and finished with its export options. Throws.
    virtual CapturedScreenshot render(const ScreenCaptureSelected& selected) const = 0;

protected:
    ScreenCapturing() = default;
    ScreenCapturing(const ScreenCapturing&) = default;
    ScreenCapturing& operator=(const ScreenCapturing&) = default;
};

} // namespace quorvel
