#pragma once

#include "core/annotation/ScreenshotExportOptions.h"
#include "core/capture/CaptureDisplaySnapshotSet.h"
#include "core/capture/CaptureOverlaySelection.h"

namespace quorvel {

// A finished selection, by value: everything the picture is made from off the main thread.
struct ScreenCaptureSelected {
    CaptureOverlaySelection selection;
    CaptureDisplaySnapshotSet displaySnapshots;
    // As they were when the selection ended; applied to copies and saves.
    ScreenshotExportOptions exportOptions = ScreenshotExportOptions::none();
};

} // namespace quorvel
