#pragma once

#include "core/annotation/ScreenshotAnnotationDocument.h"

#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

namespace quorvel {

// Draws a document's highlight dimming and elements with QPainter. The painter works in pixels
// of the W x H picture, origin top-left; canvas units (y up) are flipped here, so the editors
// and the export draw exactly the same thing. Needs a QGuiApplication (fonts).
class AnnotationPainter {
public:
    static constexpr double strokeWidth = 4;
    static constexpr double dashOn = 10;
    static constexpr double dashOff = 7;

    // `pictureHeight` is H, the rounded canvas height the picture has.
    AnnotationPainter(QPainter& painter, double pictureHeight);

    // The dimming first, then every element but highlights and mosaics, in list order.
    void drawAnnotations(const ScreenshotAnnotationDocument& document);

    struct ArrowGeometry {
        AnnotationPoint tip;
        AnnotationPoint leftBarb;
        AnnotationPoint rightBarb;
    };
    // How tall a text element's text stands when laid out in lines `width` units wide.
    static double textHeight(const QString& text, double width);

    // Absent for an arrow of zero length.
    static std::optional<ArrowGeometry> arrowGeometry(AnnotationPoint start, AnnotationPoint end);

private:
    QPointF toPicture(AnnotationPoint point) const;
    QRectF toPicture(const AnnotationRect& rect) const;
    void drawHighlightMask(const ScreenshotAnnotationDocument& document);
    void drawElement(const ScreenshotAnnotationElement& element);
    void strokeFrame(const ScreenshotAnnotationElement& element, bool ellipse);
    void drawLine(const ScreenshotAnnotationElement& element);
    void drawArrow(const ScreenshotAnnotationElement& element);
    void drawText(const AnnotationRect& rect, const QString& text, const QColor& color);
    void drawStepNumber(AnnotationPoint point, qint64 number, const QColor& color);
    void drawFreehand(const QList<AnnotationPoint>& path, const QColor& color);

    QPainter& m_painter;
    double m_height;
};

} // namespace quorvel
