#pragma once

namespace quorvel {

// What a finished capture is used for, as chosen in the selection overlay (or its default).
enum class CaptureOverlayAction { copy, annotate, pin, recognizeText, translate, saveFile, cancel };

} // namespace quorvel
