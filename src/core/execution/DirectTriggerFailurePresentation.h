#pragma once

namespace quorvel {

// How a failed run fired from outside the panel is shown: in the status line only, or also with
// the tray's failure indicator.
enum class DirectTriggerFailurePresentation { statusOnly, statusAndMenuIndicator };

} // namespace quorvel
