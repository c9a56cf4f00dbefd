#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace quorvel {

// A capture rectangle in whole points, top-left origin, optionally bound to one display.
struct ScreenCaptureRegion {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 1;
    std::int64_t height = 1;
    std::optional<std::int64_t> displayID;
    std::optional<QString> displayUUID;

    friend bool operator==(const ScreenCaptureRegion&, const ScreenCaptureRegion&) = default;
};

} // namespace quorvel
