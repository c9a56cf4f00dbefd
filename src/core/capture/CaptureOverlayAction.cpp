/*
 * Maps each overlay action to a fixed English label and to a toolbar symbol name, through two
 * stateless switches.
 */
#include "core/capture/CaptureOverlayAction.h"

namespace quorvel {

QString CaptureOverlayActions::label(CaptureOverlayAction action)
{
    switch (action) {
    case CaptureOverlayAction::copy:
        return QStringLiteral("Copy");
    case CaptureOverlayAction::annotate:
        return QStringLiteral("Annotate");
    case CaptureOverlayAction::pin:
        return QStringLiteral("Pin");
    // The label is not always the case name: this one reads "OCR", while EnumCases keeps
    // "recognizeText".
    case CaptureOverlayAction::recognizeText:
        return QStringLiteral("OCR");
    case CaptureOverlayAction::translate:
        return QStringLiteral("Translate");
    case CaptureOverlayAction::saveFile:
        return QStringLiteral("Save");
    case CaptureOverlayAction::cancel:
        return QStringLiteral("Cancel");
    }
    // With no default case, compilers that warn about unhandled enumerators can point out a newly
    // added action; a value outside the enum ends here as a null string.
    return {};
}

QString CaptureOverlayActions::symbolName(CaptureOverlayAction action)
{
    switch (action) {
    case CaptureOverlayAction::copy:
        return QStringLiteral("checkmark");
    case CaptureOverlayAction::annotate:
        return QStringLiteral("pencil.and.outline");
    case CaptureOverlayAction::pin:
        return QStringLiteral("pin");
    case CaptureOverlayAction::recognizeText:
        return QStringLiteral("text.viewfinder");
    case CaptureOverlayAction::translate:
        return QStringLiteral("translate");
    case CaptureOverlayAction::saveFile:
        return QStringLiteral("square.and.arrow.down");
    case CaptureOverlayAction::cancel:
        return QStringLiteral("xmark");
    }
    // Reached only by a value that no case names, as in `label`.
    return {};
}

} // namespace quorvel
