#pragma once

#include <QRect>
#include <QtGlobal>

#include <optional>

namespace quorvel {

// One mapped top-level window as the window list reports it, front to back. `layer` is the
// stacking band: 0 for ordinary windows, 100 to 199 for menus and other transient pop-ups.
struct CaptureWindowDescriptor {
    quint32 windowID = 0;
    std::optional<qint64> ownerPID; // nothing when the owner cannot be told
    int layer = 0;
    double alpha = 1.0;
    QRect bounds;

    friend bool operator==(const CaptureWindowDescriptor&, const CaptureWindowDescriptor&) = default;
};

} // namespace quorvel
