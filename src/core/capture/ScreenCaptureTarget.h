#pragma once

namespace quorvel {

// What a capture request asks for.
enum class ScreenCaptureTarget { region, window, fullScreen, delayed, systemInteractive };

} // namespace quorvel
