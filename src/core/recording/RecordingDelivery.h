#pragma once

namespace quorvel {

// What the after-save action actually did with a saved recording, so the saved text claims no more.
enum class RecordingDelivery { notified, shown, opened };

} // namespace quorvel
