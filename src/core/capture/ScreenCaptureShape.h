#pragma once

#include "core/actions/EnumCases.h"

namespace quorvel {

// The shape of an interactive capture; an ellipse leaves the PNG's corners transparent.
enum class ScreenCaptureShape { rectangle, ellipse };

template <> struct EnumCases<ScreenCaptureShape> {
    static constexpr std::array<EnumCase<ScreenCaptureShape>, 2> cases { {
        { ScreenCaptureShape::rectangle, "rectangle" },
        { ScreenCaptureShape::ellipse, "ellipse" },
    } };
};

inline bool usesTransparentMask(ScreenCaptureShape shape)
{
    return shape == ScreenCaptureShape::ellipse;
}

} // namespace quorvel
