#pragma once

#include "core/execution/ScreenCapturing.h"

#include <optional>

namespace x11kit {

// A capture as the screenshot actions run it: the selection ended by its signals on this (the
// main) thread, the picture made on a worker. Nothing for a cancel; an error is a test failure.
std::optional<quorvel::CapturedScreenshot> selectAndRender(
    quorvel::ScreenCapturing& capturer, const quorvel::ScreenCaptureRequest& request = {});

} // namespace x11kit
