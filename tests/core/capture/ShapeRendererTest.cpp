/*
 * Checks the picture bytes that the renderer returns for each shape by decoding them again and
 * probing single pixels, and checks the error raised for input that cannot be decoded.
 */
#include "core/annotation/ScreenshotAnnotationRendererError.h"
#include "core/capture/ScreenCaptureShapeRenderer.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace quorvel;

TEST(ScreenCaptureShapeRenderer, EllipseLeavesTransparentCorners)
{
    QImage base(40, 20, QImage::Format_RGB32);
    base.fill(Qt::red);
    const QImage shaped
        = QImage::fromData(ScreenCaptureShapeRenderer::pngData(base, ScreenCaptureShape::ellipse));
    ASSERT_EQ(shaped.size(), QSize(40, 20));
    // In a 40 by 20 image the ellipse touches only the middle of each side, so opposite corners
    // must be fully clear.
    EXPECT_EQ(qAlpha(shaped.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shaped.pixel(39, 19)), 0);
    EXPECT_EQ(shaped.pixelColor(20, 10), QColor(Qt::red));

    QImage tiny(3, 2, QImage::Format_RGB32);
    tiny.fill(Qt::blue);
    const QImage small
        = QImage::fromData(ScreenCaptureShapeRenderer::pngData(tiny, ScreenCaptureShape::ellipse));
    EXPECT_EQ(small.size(), QSize(3, 2));
    // At 3 by 2 pixels a corner may be partly covered, so only full opacity is ruled out.
    EXPECT_LT(qAlpha(small.pixel(0, 0)), 255);

    const QImage rectangle
        = QImage::fromData(ScreenCaptureShapeRenderer::pngData(base, ScreenCaptureShape::rectangle));
    // The base is RGB32 without alpha, yet the rectangle comes back with an alpha channel too.
    EXPECT_TRUE(rectangle.hasAlphaChannel());
    EXPECT_EQ(rectangle.pixelColor(0, 0), QColor(Qt::red));
}

TEST(ScreenCaptureShapeRenderer, UndecodableBytesAreAnInvalidImage)
{
    try {
        ScreenCaptureShapeRenderer::pngData(QByteArray("not an image"), ScreenCaptureShape::ellipse);
        FAIL();
    } catch (const ScreenshotAnnotationRendererError& error) {
        EXPECT_EQ(error.which(), ScreenshotAnnotationRendererError::Case::invalidBaseImage);
        EXPECT_EQ(error.description(), "The screenshot image could not be rendered.");
    }
}
