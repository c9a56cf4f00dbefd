#pragma once

#include "core/actions/EnumCases.h"

#include <QString>

namespace quorvel {

// What a finished capture is used for; the declaration order is the toolbar's order.
enum class CaptureOverlayAction { copy, annotate, pin, recognizeText, translate, saveFile, cancel };

template <> struct EnumCases<CaptureOverlayAction> {
    static constexpr std::array<EnumCase<CaptureOverlayAction>, 7> cases { {
        { CaptureOverlayAction::copy, "copy" },
        { CaptureOverlayAction::annotate, "annotate" },
        { CaptureOverlayAction::pin, "pin" },
        { CaptureOverlayAction::recognizeText, "recognizeText" },
        { CaptureOverlayAction::translate, "translate" },
        { CaptureOverlayAction::saveFile, "saveFile" },
        { CaptureOverlayAction::cancel, "cancel" },
    } };
};

namespace CaptureOverlayActions {
// The canonical short English name ("Copy", "OCR"...); the overlay shows localized texts.
QString label(CaptureOverlayAction action);
// The symbol that stands for the action on a toolbar button.
QString symbolName(CaptureOverlayAction action);
} // namespace CaptureOverlayActions

} // namespace quorvel
