#pragma once

#include <array>

namespace quorvel {

// Which on-screen windows become candidates: normal, floating, modal and pop-up-menu layers
// (the window list adapter maps the window manager's types onto these numbers), visible, and at
// least 20 points on each side.
namespace CaptureWindowCandidateFilter {

constexpr std::array<int, 4> capturableLayers { 0, 3, 8, 101 };

constexpr bool isCapturable(int layer, double alpha, double width, double height)
{
    bool layerAllowed = false;
    for (int allowed : capturableLayers)
        layerAllowed = layerAllowed || allowed == layer;
    return layerAllowed && alpha > 0.01 && width >= 20 && height >= 20;
}

} // namespace CaptureWindowCandidateFilter

} // namespace quorvel
