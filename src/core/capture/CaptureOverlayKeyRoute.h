#pragma once

#include "core/capture/CaptureExportOptionToggle.h"
#include "core/capture/CaptureOverlayAction.h"
#include "core/capture/CaptureOverlayKey.h"

namespace quorvel {

// Where one key press goes in an overlay view; the view carries it out.
struct CaptureOverlayKeyRoute {
    enum class Kind {
        swallow, // consumed by the inline annotation, nothing happens
        annotationTool, // `tool`: 0-based index of the annotation tool (digits 1 to 9)
        annotationDashed,
        annotationUndo,
        annotationExit,
        beginAnnotation, // A in a region review: start or show the inline annotation
        refuse, // beep, change nothing
        pickColor, // finish with the colour under the pointer when one is sampled there
        toggleExport, // `toggle`
        toolbarAction, // `action`, as the toolbar button with that digit
        overlayKey, // `key` through the state machine
        recallRecent, // `older`: true for the next older remembered region
        adjustSelection, // move by (`deltaX`, `deltaY`) or resize by (`deltaWidth`, `deltaHeight`) pixels, y
                         // up
        unhandled,
    };

    Kind kind = Kind::unhandled;
    int tool = 0;
    CaptureExportOptionToggle toggle = CaptureExportOptionToggle::roundedCorners;
    CaptureOverlayAction action = CaptureOverlayAction::copy;
    CaptureOverlayKey key;
    bool older = false;
    int deltaX = 0;
    int deltaY = 0;
    int deltaWidth = 0;
    int deltaHeight = 0;

    static CaptureOverlayKeyRoute of(Kind kind)
    {
        CaptureOverlayKeyRoute made;
        made.kind = kind;
        return made;
    }

    friend bool operator==(const CaptureOverlayKeyRoute&, const CaptureOverlayKeyRoute&) = default;
};

} // namespace quorvel
