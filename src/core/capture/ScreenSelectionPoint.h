#pragma once

namespace quorvel {

// A point in points, y growing upward (AppKit-style global or overlay view coordinates).
struct ScreenSelectionPoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const ScreenSelectionPoint&, const ScreenSelectionPoint&) = default;
};

} // namespace quorvel
