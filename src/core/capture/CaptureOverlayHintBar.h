#pragma once

#include "core/capture/CaptureOverlayState.h"

#include <QList>
#include <QString>

namespace quorvel {

// One key hint at the top of the overlay; a disabled one is shown dimmed.
struct CaptureOverlayHintItem {
    QString key;
    QString label;
    bool isEnabled = true;

    friend bool operator==(const CaptureOverlayHintItem&, const CaptureOverlayHintItem&) = default;
};

namespace CaptureOverlayHintBar {
// Always eight items with the canonical English texts, which the view localizes; only the
// state's shape and last-region availability matter.
QList<CaptureOverlayHintItem> items(const CaptureOverlayState& state);
} // namespace CaptureOverlayHintBar

} // namespace quorvel
