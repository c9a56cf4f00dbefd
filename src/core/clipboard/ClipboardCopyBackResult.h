#pragma once

namespace quorvel {

// How a copy-back ended: the clipboard holds the entry; nothing usable could be written; or
// the write was abandoned or overtaken (the caller withdrew, a newer copy-back started, the
// clipboard changed meanwhile).
enum class ClipboardCopyBackResult { success, failed, superseded };

} // namespace quorvel
