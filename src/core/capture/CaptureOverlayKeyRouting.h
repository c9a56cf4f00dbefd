#pragma once

#include "core/capture/CaptureOverlayKeyContext.h"
#include "core/capture/CaptureOverlayKeyPress.h"
#include "core/capture/CaptureOverlayKeyRoute.h"

namespace quorvel {

// The overlay's keyboard as one pure function. The first rule that takes a key ends the
// routing: the inline annotation while it takes input, then A, the colour key, the export
// switches R and S, the toolbar digits, the state machine's keys (Return, Enter, Tab,
// Shift-Tab, Escape, F, L, D, O), Ctrl-Left and Ctrl-Right to recall remembered regions, and
// the arrows to nudge (Shift: resize) the selection by one pixel.
namespace CaptureOverlayKeyRouting {

CaptureOverlayKeyRoute route(const CaptureOverlayKeyPress& press, const CaptureOverlayKeyContext& context);

} // namespace CaptureOverlayKeyRouting

} // namespace quorvel
