#pragma once

namespace quorvel {

// The two export switches of the overlay toolbar, one per field of ScreenshotExportOptions with
// the same name.
enum class CaptureExportOptionToggle { roundedCorners, shadow };

} // namespace quorvel
