#pragma once

#include "core/annotation/ScreenshotAnnotationDocument.h"
#include "core/capture/CaptureOverlayAction.h"
#include "core/capture/CaptureOverlayWindowCandidate.h"
#include "core/capture/ScreenCaptureRegion.h"
#include "core/capture/ScreenCaptureSelectionOptions.h"

#include <QRect>
#include <QString>

#include <optional>

namespace quorvel {

// What one overlay run reports; an absent selection means the overlay was cancelled.
struct CaptureOverlaySelection {
    enum class Kind {
        region, // `region` shaped by `options`, then `action`; `annotations` drawn inline, if any
        window, // `window`, then `action`
        fullScreen, // the whole display `displayID`, then `action`
        delayed, // close, wait `seconds`, open again
        pickedColor, // `colorHex`
    };

    Kind kind = Kind::region;
    std::optional<ScreenCaptureRegion> region;
    ScreenCaptureSelectionOptions options;
    CaptureOverlayAction action = CaptureOverlayAction::copy;
    std::optional<ScreenshotAnnotationDocument> annotations;
    // The region's pixels on its display's picture exactly as selected, where whole points
    // cannot say them (an odd pixel of a 2× display); absent: the region's points decide.
    std::optional<QRect> devicePixels;
    std::optional<CaptureOverlayWindowCandidate> window;
    // The display the full-screen review ran on, so a second display captures itself and not
    // the main one.
    std::optional<qint64> displayID;
    int seconds = 0;
    QString colorHex;

    static CaptureOverlaySelection regionSelection(ScreenCaptureRegion region,
        ScreenCaptureSelectionOptions options, CaptureOverlayAction action,
        std::optional<ScreenshotAnnotationDocument> annotations = std::nullopt,
        std::optional<QRect> devicePixels = std::nullopt)
    {
        CaptureOverlaySelection selection;
        selection.kind = Kind::region;
        selection.region = std::move(region);
        selection.devicePixels = devicePixels;
        selection.options = options;
        selection.action = action;
        selection.annotations = std::move(annotations);
        return selection;
    }
    static CaptureOverlaySelection windowSelection(
        CaptureOverlayWindowCandidate window, CaptureOverlayAction action)
    {
        CaptureOverlaySelection selection;
        selection.kind = Kind::window;
        selection.window = std::move(window);
        selection.action = action;
        return selection;
    }
    static CaptureOverlaySelection fullScreen(CaptureOverlayAction action, std::optional<qint64> displayID)
    {
        CaptureOverlaySelection selection;
        selection.kind = Kind::fullScreen;
        selection.action = action;
        selection.displayID = displayID;
        return selection;
    }
    static CaptureOverlaySelection delayed(int seconds)
    {
        CaptureOverlaySelection selection;
        selection.kind = Kind::delayed;
        selection.seconds = seconds;
        return selection;
    }
    static CaptureOverlaySelection pickedColor(QString hex)
    {
        CaptureOverlaySelection selection;
        selection.kind = Kind::pickedColor;
        selection.colorHex = std::move(hex);
        return selection;
    }

    friend bool operator==(const CaptureOverlaySelection&, const CaptureOverlaySelection&) = default;
};

} // namespace quorvel
