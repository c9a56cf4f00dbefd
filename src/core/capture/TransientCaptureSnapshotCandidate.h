#pragma once

#include "core/capture/CaptureDisplaySnapshotSet.h"
#include "core/capture/CaptureOverlayWindowCandidate.h"

#include <QList>
#include <QSet>

namespace quorvel {

// A freeze taken while menus or pop-ups were open: the transient windows seen then and the
// windows listed right after. `createdAt` is in the cache's clock seconds.
struct TransientCaptureSnapshotCandidate {
    CaptureDisplaySnapshotSet displaySnapshots;
    QSet<quint32> windowIDs;
    QList<CaptureOverlayWindowCandidate> windowCandidates;
    double createdAt = 0;
};

} // namespace quorvel
