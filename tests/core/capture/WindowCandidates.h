#pragma once

#include "core/capture/CaptureOverlayWindowCandidate.h"

#include <optional>

namespace quorvel::testing {

// A window of the given frame and stacking order whose capture region is its frame.
inline CaptureOverlayWindowCandidate window(quint32 id, ScreenSelectionRect frame, qint64 z)
{
    return { id, frame, std::nullopt, z, std::nullopt };
}

} // namespace quorvel::testing
