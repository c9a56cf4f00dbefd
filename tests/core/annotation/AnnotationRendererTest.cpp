/*
 * Renders small synthetic screenshots and checks the size, the pixels and the failures of the
 * result. A base image and a list of elements form a document, the renderer turns it into PNG
 * bytes, and the decoded picture is compared with known colours or with another render. Elements
 * use canvas units with y pointing up, while QImage rows count down from the top, so pixels are
 * read either through at() or by raw position. A shadow adds a margin of 28 pixels on each side,
 * which raw positions must include.
 */
#include "core/annotation/MosaicPixelation.h"
#include "core/annotation/ScreenshotAnnotationRenderer.h"
#include "core/annotation/ScreenshotAnnotationRendererError.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace quorvel;
using Element = ScreenshotAnnotationElement;
using Background = ScreenshotExportOptions::Background;
namespace Renderer = ScreenshotAnnotationRenderer;

namespace {

const ScreenshotExportOptions plain { false, false, Background::transparent };

QImage solid(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Goes through the encoded PNG and back, so the tests judge what an exported file would hold. The
// final conversion matters because QImage equality also compares pixel formats, and the PNG reader
// may pick another one for opaque pictures.
QImage render(const QImage& base, const QList<Element>& elements, ScreenshotExportOptions options = plain,
    std::optional<AnnotationSize> canvas = std::nullopt)
{
    const ScreenshotAnnotationDocument document { canvas.value_or(Renderer::canvasSize(base)), elements };
    return QImage::fromData(Renderer::pngData(base, document, options))
        .convertToFormat(QImage::Format_ARGB32);
}

// A pixel addressed in canvas units (y up) of a picture without margin.
QColor at(const QImage& picture, int x, int y)
{
    // Canvas row 0 is the bottom one: in a picture 100 high, y = 30 reads image row 100 - 1 - 30 =
    // 69.
    return picture.pixelColor(x, picture.height() - 1 - y);
}

// Returns nothing when the work ends without an error, so a missing exception fails the
// comparison. Exceptions of other types pass through and fail the test.
std::optional<ScreenshotAnnotationRendererError::Case> failure(const std::function<void()>& work)
{
    try {
        work();
    } catch (const ScreenshotAnnotationRendererError& error) {
        return error.which();
    }
    return std::nullopt;
}

} // namespace

TEST(AnnotationRenderer, PictureSizesFollowTheCanvas)
{
    const QImage base = solid(10, 10, Qt::white);
    struct Case {
        AnnotationSize canvas;
        ScreenshotExportOptions options;
        QSize expected;
    };
    // Sizes round to the nearest pixel but not below 1: 0.4 would give 0 and becomes 1, 100.49
    // becomes 100, and NAN also ends as 1. With the shadow, 300 + 2 × 28 = 356 and 200 + 2 × 28 =
    // 256.
    const Case cases[] = {
        { { 0.4, 0.4 }, plain, { 1, 1 } },
        { { 199.5, 100.49 }, plain, { 200, 100 } },
        { { NAN, 3 }, plain, { 1, 3 } },
        { { 300, 200 }, { false, true, Background::plate }, { 356, 256 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(render(base, {}, c.options, c.canvas).size(), c.expected) << c.canvas.width;

    EXPECT_EQ(failure([&] {
        render(base, {}, plain, AnnotationSize { 1e9, 10 });
    }),
        ScreenshotAnnotationRendererError::Case::invalidBaseImage);
    // Each side is modest, yet 16384 × 16384 makes 268,435,456 pixels and is refused, while 7680 ×
    // 4320 below, 33,177,600 pixels, has to pass.
    EXPECT_EQ(failure([&] {
        render(base, {}, plain, AnnotationSize { 16384, 16384 });
    }),
        ScreenshotAnnotationRendererError::Case::invalidBaseImage);
    EXPECT_TRUE(Renderer::pictureSize({ 7680, 4320 }));
    EXPECT_EQ(failure([] { Renderer::pngData(QByteArray("not an image"), plain); }),
        ScreenshotAnnotationRendererError::Case::invalidBaseImage);
}

TEST(AnnotationRenderer, BackgroundCornersAndShadow)
{
    const QImage clear = solid(40, 20, Qt::transparent);
    const QImage plated = render(clear, {}, { false, false, Background::plate });
    EXPECT_NEAR(plated.pixelColor(5, 5).red(), 245, 1);
    EXPECT_NEAR(plated.pixelColor(5, 5).blue(), 247, 1);
    EXPECT_EQ(render(clear, {}).pixelColor(5, 5).alpha(), 0);

    const QImage rounded = render(solid(40, 20, Qt::blue), {}, { true, false, Background::transparent });
    EXPECT_EQ(rounded.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(rounded.pixelColor(39, 19).alpha(), 0);
    EXPECT_EQ(rounded.pixelColor(20, 10), QColor(Qt::blue));
    EXPECT_EQ(rounded.pixelColor(20, 0), QColor(Qt::blue));

    const QImage shadowed = render(solid(300, 200, Qt::white), {}, { false, true, Background::transparent });
    EXPECT_EQ(shadowed.pixelColor(28 + 150, 28 + 100), QColor(Qt::white));
    EXPECT_EQ(shadowed.pixelColor(0, 0).alpha(), 0);
    // Both samples lie 8 pixels outside the screenshot. With the shadow moved down by 5, the lower
    // one is about 3 pixels past the shadow's edge and the upper one about 13.
    const int below = shadowed.pixelColor(28 + 150, 28 + 200 + 8).alpha();
    const int above = shadowed.pixelColor(28 + 150, 28 - 8).alpha();
    EXPECT_GT(below, above); // cast 5 pixels toward the bottom
    EXPECT_GT(below, 0);

    // Under a transparent screenshot the shadow shows through; the margin is the same either way.
    QImage holed = solid(300, 200, Qt::white);
    holed.setPixelColor(150, 100, Qt::transparent);
    const QImage throughHole = render(holed, {}, { true, true, Background::transparent });
    const QImage opaque = render(solid(300, 200, Qt::white), {}, { true, true, Background::transparent });
    EXPECT_GT(throughHole.pixelColor(28 + 150, 28 + 100).alpha(), 70);
    for (const QPoint point :
        { QPoint(178, 236), QPoint(30, 30), QPoint(330, 250), QPoint(5, 128), QPoint(350, 10) })
        EXPECT_NEAR(throughHole.pixelColor(point).alpha(), opaque.pixelColor(point).alpha(), 1)
            << point.x() << "," << point.y();
}

TEST(AnnotationRenderer, StrokesLandWhereTheCanvasSaysAndSkipIncompleteElements)
{
    const QImage base = solid(100, 100, Qt::white);
    const QImage framed = render(base, { Element::rectangle("r", { 20, 10, 60, 40 }, AnnotationColor::red) });
    EXPECT_EQ(at(framed, 20, 30), QColor(Qt::red)); // left edge, y up
    EXPECT_EQ(at(framed, 50, 50), QColor(Qt::red)); // top edge
    EXPECT_EQ(at(framed, 50, 30), QColor(Qt::white));
    // Negative sizes are normalised: 80 - 60 = 20 and 50 - 40 = 10 give the same corner as above,
    // so the whole pictures must match.
    EXPECT_EQ(render(base, { Element::rectangle("r", { 80, 50, -60, -40 }, AnnotationColor::red) }), framed);

    const QImage unchanged = render(base, {});
    Element incomplete;
    incomplete.kind = Element::Kind::arrow;
    incomplete.start = AnnotationPoint { 1, 1 };
    const QList<Element> drawNothing {
        Element::rectangle("zero", { 10, 10, 0, 50 }, AnnotationColor::red),
        Element::ellipse("nan", { 10, 10, 50, NAN }, AnnotationColor::red),
        Element::textBox("blank", { 10, 10, 50, 50 }, QStringLiteral(" \n "), AnnotationColor::red),
        Element::freehand("dot", { { 5, 5 } }, AnnotationColor::red),
        Element::mosaic("nothing", { 10, 10, 50, 0 }, AnnotationColor::red),
        incomplete,
    };
    EXPECT_EQ(render(base, drawNothing), unchanged);
    // Index 4 is the mosaic of height 0, so reordering the list above breaks this check. With no
    // mosaic that covers an area there is no pixelated base to return.
    EXPECT_FALSE(Renderer::mosaicBaseImage(base, { { 100, 100 }, { drawNothing.at(4) } }));

    // The annotation blue is 0, 122, 255 and differs from Qt::blue, whereas the annotation red
    // equals Qt::red. The number 0 still gets its badge.
    const QImage stepped = render(base, { Element::stepNumber("s", { 50, 50 }, 0, AnnotationColor::blue) });
    EXPECT_EQ(at(stepped, 50 - 10, 50), QColor(0, 122, 255)); // inside the badge, beside the label
    EXPECT_EQ(at(stepped, 50 - 20, 50), QColor(Qt::white));

    const QImage texted = render(
        base, { Element::textBox("t", { 10, 10, 80, 40 }, QStringLiteral("Hi"), AnnotationColor::red) });
    EXPECT_NE(texted, unchanged);
    EXPECT_EQ(at(texted, 50, 70), QColor(Qt::white)); // outside the plate
}

TEST(AnnotationRenderer, TextTallerThanItsRectangleIsDrawnWholeAndCutOnlyByThePicture)
{
    const QImage base = solid(200, 100, Qt::white);
    // Counts strongly red pixels in picture rows, bottom excluded. White has green 255 and fails
    // the second condition, as do pale antialiased edges.
    auto reddish = [](const QImage& picture, int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                count += c.red() > 180 && c.green() < 110 ? 1 : 0;
            }
        }
        return count;
    };
    for (const QString& text : { QStringLiteral("abc"), QString::fromUtf8("中文标注") }) {
        SCOPED_TRACE(text.toStdString());
        // 11 units high, as a field on an enlarged screenshot gives: shorter than one line.
        const QImage shortFrame
            = render(base, { Element::textBox("t", { 10, 60, 150, 11 }, text, AnnotationColor::red) });
        EXPECT_GT(reddish(shortFrame, 0, 100), 30);
        // At the bottom edge: the picture cuts the line, what fits of it shows.
        const QImage cut
            = render(base, { Element::textBox("t", { 10, 0, 150, 11 }, text, AnnotationColor::red) });
        // The box covers the lowest 11 rows; the small threshold allows for the part of the line
        // that is cut off.
        EXPECT_GT(reddish(cut, 85, 100), 5);
    }
}

TEST(AnnotationRenderer, HighlightsDimOutsideAndAlternateWhereTheyOverlap)
{
    const QImage base = solid(100, 100, Qt::white);
    // The squares span 10 to 50 and 30 to 70, so (40, 40) lies in both, (15, 15) and (65, 65) in
    // one each, and (90, 5) in none. Being covered by none or by two dims a pixel, by one keeps it
    // bright.
    const QImage dimmed = render(base,
        { Element::highlight("a", { 10, 10, 40, 40 }, AnnotationColor::red),
            Element::highlight("b", { 30, 30, 40, 40 }, AnnotationColor::red) });
    EXPECT_EQ(at(dimmed, 15, 15), QColor(Qt::white));
    EXPECT_EQ(at(dimmed, 65, 65), QColor(Qt::white));
    EXPECT_NEAR(at(dimmed, 40, 40).red(), 138, 2); // covered twice: dimmed again
    EXPECT_NEAR(at(dimmed, 90, 5).red(), 138, 2);
}

TEST(AnnotationRenderer, MosaicBlocksTakeOneColourEach)
{
    struct Case {
        int width, height, expected;
    };
    // The results match a fifth of the shorter side, kept between 4 and 32: 10 / 5 = 2 is raised
    // to 4, 131 / 5 = 26.2 gives 26, and 300 / 5 = 60 is lowered to 32.
    for (const Case& c :
        { Case { 10, 200, 4 }, Case { 100, 100, 20 }, Case { 131, 400, 26 }, Case { 300, 400, 32 } })
        EXPECT_EQ(MosaicPixelation::blockSize(c.width, c.height), c.expected) << c.width << "x" << c.height;

    // A horizontal gradient: after pixelation each 20-pixel block is one colour.
    QImage gradient(100, 100, QImage::Format_ARGB32);
    // Red follows x and green follows y, so each pixel has its own colour and equal pixels can
    // only come from pixelation. The largest value, 99 × 2 = 198, fits a colour channel.
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 100; ++y)
            gradient.setPixelColor(x, y, QColor(x * 2, y * 2, 0));
    }
    const QImage pixelated
        = render(gradient, { Element::mosaic("m", { 0, 0, 100, 100 }, AnnotationColor::red) });
    EXPECT_EQ(pixelated.pixelColor(0, 0), pixelated.pixelColor(19, 19));
    EXPECT_EQ(pixelated.pixelColor(0, 0), gradient.pixelColor(10, 10)); // the block's centre
    EXPECT_NE(pixelated.pixelColor(19, 0), pixelated.pixelColor(20, 0));
    const QImage outside
        = render(gradient, { Element::mosaic("m", { 200, 200, 50, 50 }, AnnotationColor::red) });
    EXPECT_EQ(outside, gradient.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(Renderer::mosaicBaseImage(gradient,
                  { { 100, 100 }, { Element::mosaic("m", { 0, 0, 100, 100 }, AnnotationColor::red) } })
                  ->convertToFormat(QImage::Format_ARGB32),
        pixelated);
}

TEST(AnnotationRenderer, HostileGeometryDrawsWithoutHarm)
{
    const QImage base = solid(64, 64, Qt::white);
    // Finite, and so is its double, but far outside the range of int, and its square overflows to
    // infinity.
    const double huge = 1e300;
    QList<AnnotationPoint> longStroke;
    for (int i = 0; i < 20000; ++i)
        longStroke.append({ double(i % 64), i % 2 ? huge : -huge });
    const QList<Element> elements {
        Element::rectangle("r", { -huge, -huge, 2 * huge, huge }, AnnotationColor::red, true),
        Element::ellipse("e", { huge, huge, huge, huge }, AnnotationColor::red),
        Element::arrow("a", { -huge, 0 }, { huge, 1 }, AnnotationColor::red, true),
        Element::textBox("t", { 0, 0, huge, huge }, QString(5000, QLatin1Char('w')), AnnotationColor::red),
        Element::stepNumber("s", { huge, -huge }, std::numeric_limits<qint64>::max(), AnnotationColor::red),
        Element::highlight("h", { -huge, -huge, huge, huge }, AnnotationColor::red),
        Element::mosaic("m", { -huge, -huge, 2 * huge, 2 * huge }, AnnotationColor::red),
        Element::mosaic("n", { 1, 1, huge, huge }, AnnotationColor::red),
        Element::freehand("f", longStroke, AnnotationColor::red),
    };
    // Passing means that the render returns without an error and keeps its size; the pixels are
    // not compared.
    EXPECT_EQ(render(base, elements).size(), QSize(64, 64));
}
