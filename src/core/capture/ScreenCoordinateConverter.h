#pragma once

#include "core/capture/ScreenCaptureDisplay.h"
#include "core/capture/ScreenSelectionPoint.h"
#include "core/capture/ScreenSelectionRect.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

namespace quorvel {

// The one bridge between Qt's coordinates and the capture core's.
//
// Qt side: global device-independent pixels as QScreen::geometry() and QCursor::pos() give them
// on X11, origin at the top-left of the root window (the union of all screens), y down.
// Core side: points with the origin at the primary screen's lower-left corner and y up, the
// space of display frames, selections, window frames and the pointer's global point. One Qt
// pixel is one point; the screen's device pixel ratio is the display's scale.
//
//   core.x = qt.x - P.left            core.y = P.bottom - qt.y      (points)
//   core rect y = P.bottom - (qt.y + qt.height)                      (rectangles)
//
// where P is the primary screen's Qt geometry and P.bottom = P.top + P.height. Region
// coordinates (ScreenCaptureRegion without a display id) then measure y down from the top of
// the union, which is qt.y - U.top.
class ScreenCoordinateConverter {
public:
    ScreenCoordinateConverter(const QRectF& primaryGeometry, const QRectF& desktopGeometry);
    // The union of `geometries` is the desktop; `primaryIndex` names the primary screen (the
    // first one when out of range).
    static ScreenCoordinateConverter forScreens(const QList<QRectF>& geometries, qsizetype primaryIndex);

    ScreenSelectionPoint toCore(const QPointF& globalPoint) const;
    QPointF toQt(const ScreenSelectionPoint& point) const;
    ScreenSelectionRect toCore(const QRectF& globalRect) const;
    QRectF toQt(const ScreenSelectionRect& rect) const;

    // A screen as the capture core sees it, with the desktop frame filled in.
    ScreenCaptureDisplay display(const QRectF& screenGeometry, double devicePixelRatio,
        std::optional<qint64> captureDisplayID = std::nullopt,
        std::optional<QString> displayUUID = std::nullopt) const;

    // Overlay views: widget-local pixels (y down) to view points (y up) and back.
    static ScreenSelectionPoint toView(const QPointF& widgetPoint, double viewHeight);
    static QPointF fromView(const ScreenSelectionPoint& viewPoint, double viewHeight);
    static ScreenSelectionRect toView(const QRectF& widgetRect, double viewHeight);
    static QRectF fromView(const ScreenSelectionRect& viewRect, double viewHeight);

private:
    QRectF m_primary;
    QRectF m_desktop;
};

} // namespace quorvel
