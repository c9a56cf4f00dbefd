#pragma once

namespace quorvel {

// Whether refused chords are taken over anyway. On X11 no client can take a key another
// client grabbed, so with the response switched on and chords refused the state is `failed`.
enum class PriorityHotkeyMonitorStatus { inactive, failed };

} // namespace quorvel
