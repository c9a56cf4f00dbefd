/*
 * Checks that repainting only the region reported as changed gives the same pixels as painting the
 * whole frame, and that this region stays small. The painter compares two frames to get the
 * region, and a paint call then takes it as its limit. A region too small leaves stale pixels,
 * which the first test finds; one too large wastes work, which the second test bounds.
 */
#include "core/capture/CaptureOverlayFramePainter.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// The colours vary from pixel to pixel in both directions, so pixels taken from a wrong place in
// the picture show up as differences.
QImage stripes()
{
    QImage image(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 3) & 255, (x ^ y) & 255));
    }
    return image;
}

// The frame is as large as the picture, so one point is one pixel. The dimmed picture may be null
// when frames are only compared, not painted.
CaptureOverlayFrame frameOver(const QImage& picture, const QImage& dimmed)
{
    CaptureOverlayFrame frame;
    frame.frozen = picture;
    frame.dimmed = dimmed;
    frame.size = QSizeF(picture.size());
    return frame;
}

QImage painted(const CaptureOverlayFrame& frame)
{
    // The pixels start uninitialised, so a full paint has to cover the whole image.
    QImage image(frame.size.toSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    CaptureOverlayFramePainter::paint(painter, frame);
    return image;
}

} // namespace

TEST(OverlayFramePainter, RepaintingWhatChangedGivesTheSamePictureAsAFullPaint)
{
    const QImage picture = stripes();
    const QImage dimmed = CaptureOverlayFramePainter::dimmed(picture);
    struct Step {
        const char* name;
        std::function<void(CaptureOverlayFrame&)> change;
    };
    // A step changes the frame the step before it left, so the order matters.
    const Step steps[] = {
        { "pointer with colour",
            [](CaptureOverlayFrame& f) { f.pointer = QPointF(300, 200), f.pointerColor = Qt::red; } },
        { "pointer moves", [](CaptureOverlayFrame& f) { f.pointer = QPointF(307, 204); } },
        { "window highlight",
            [](CaptureOverlayFrame& f) { f.windowHighlights = { QRectF(50, 60, 300, 200) }; } },
        { "draft",
            [](CaptureOverlayFrame& f) {
                // The colour and the highlight vanish in the same step that brings the selection,
                // so their old places need repainting too.
                f.pointerColor.reset();
                f.windowHighlights.clear();
                f.selection = QRectF(100, 100, 200, 150);
                f.dimensionText = QStringLiteral("200×150");
            } },
        { "draft grows",
            [](CaptureOverlayFrame& f) {
                f.selection = QRectF(100, 100, 260, 190);
                f.dimensionText = QStringLiteral("260×190");
            } },
        { "review", [](CaptureOverlayFrame& f) { f.handles = true; } },
        { "moved", [](CaptureOverlayFrame& f) { f.selection = QRectF(140, 90, 260, 190); } },
        { "ellipse", [](CaptureOverlayFrame& f) { f.ellipse = true; } },
        { "ellipse resized", [](CaptureOverlayFrame& f) { f.selection = QRectF(140, 90, 300, 230); } },
        { "back to a rectangle at the edge",
            [](CaptureOverlayFrame& f) {
                // The selection now spans x from 500 to 800 and starts at y = 0, touching two
                // borders of the picture with its handles still on.
                f.ellipse = false;
                f.selection = QRectF(500, 0, 300, 230);
            } },
    };
    CaptureOverlayFrame frame = frameOver(picture, dimmed);
    // Painted in full once; after this it gets partial repaints only, so a missed pixel stays
    // wrong.
    QImage screen = painted(frame);
    for (const Step& step : steps) {
        CaptureOverlayFrame next = frame;
        step.change(next);
        const QRegion changed = CaptureOverlayFramePainter::changed(frame, next);
        {
            // The enclosing block ends the painter before the image is read below.
            QPainter painter(&screen);
            CaptureOverlayFramePainter::paint(painter, next, changed);
        }
        const QImage full = painted(next);
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < full.height(); ++y) {
            for (int x = 0; x < full.width(); ++x) {
                // The count's old value is 0 only at the first differing pixel, whose position is
                // kept for the message.
                if (full.pixel(x, y) != screen.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << step.name << " first at " << first.x() << "," << first.y();
        frame = next;
    }
}

TEST(OverlayFramePainter, APointerMoveRepaintsTheBadgeNotTheWindowUnderIt)
{
    const QImage picture = stripes();
    CaptureOverlayFrame before = frameOver(picture, {});
    before.windowHighlights = { QRectF(50, 60, 600, 400) };
    before.pointer = QPointF(300, 200);
    before.pointerColor = Qt::red;
    CaptureOverlayFrame after = before;
    after.pointer = QPointF(304, 202);
    const QRect changed = CaptureOverlayFramePainter::changed(before, after).boundingRect();
    // The bound is 9000 pixels, while the highlighted window covers 600 * 400 = 240000.
    EXPECT_LT(changed.width() * changed.height(), 150 * 60);
    // A drag by a few pixels repaints the edges, not the selection's inside.
    CaptureOverlayFrame drag = frameOver(picture, {});
    drag.selection = QRectF(100, 100, 400, 300);
    CaptureOverlayFrame grown = drag;
    grown.selection = QRectF(100, 100, 404, 303);
    // The right edge moves from 500 to 504, so (502, 250) lies in the added strip, while (300,
    // 250) is inside both selections.
    const QRegion edges = CaptureOverlayFramePainter::changed(drag, grown);
    EXPECT_FALSE(edges.contains(QPoint(300, 250)));
    EXPECT_TRUE(edges.contains(QPoint(502, 250)));
}
