/*
 * Pairs each resize handle with a text name in an EnumCases specialization, so code written
 * against that template can list the handles.
 */
#pragma once

#include "core/actions/EnumCases.h"

namespace quorvel {

// The eight handles of a reviewed selection, clockwise from the top-left corner.
enum class CaptureOverlayResizeHandle {
    topLeft,
    top,
    topRight,
    right,
    bottomRight,
    bottom,
    bottomLeft,
    left
};

template <> struct EnumCases<CaptureOverlayResizeHandle> {
    using Handle = CaptureOverlayResizeHandle;
    // The size is fixed at 8: a ninth entry does not compile until it is raised too.
    static constexpr std::array<EnumCase<Handle>, 8> cases { {
        { Handle::topLeft, "topLeft" },
        { Handle::top, "top" },
        { Handle::topRight, "topRight" },
        { Handle::right, "right" },
        { Handle::bottomRight, "bottomRight" },
        { Handle::bottom, "bottom" },
        { Handle::bottomLeft, "bottomLeft" },
        { Handle::left, "left" },
    } };
};

} // namespace quorvel
