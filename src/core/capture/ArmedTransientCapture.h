#pragma once

#include "core/capture/CaptureDisplaySnapshotSet.h"
#include "core/capture/CaptureOverlayWindowCandidate.h"

#include <QList>

namespace quorvel {

// Displays frozen before the capture key fired, with the windows listed right after, used in
// place of a fresh freeze.
struct ArmedTransientCapture {
    CaptureDisplaySnapshotSet displaySnapshots;
    QList<CaptureOverlayWindowCandidate> windowCandidates;
};

} // namespace quorvel
