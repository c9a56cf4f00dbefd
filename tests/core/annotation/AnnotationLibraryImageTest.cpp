/*
 * Checks that a thumbnail decoder fits encoded pictures into a box given in pixels, keeping their
 * proportions and never scaling up, and answers with a null image for bytes that it cannot or will
 * not decode.
 */
#include "core/annotation/AnnotationLibraryImage.h"
#include "support/EncodedImage.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

const QSize rowBox(168, 104); // 84 × 52 points at a device pixel ratio of 2

TEST(AnnotationLibraryImage, ALargeScreenshotIsKeptOnlyAtRowSize)
{
    // The height comes to 168 × 2160 / 3840 = 94.5 and is cut to 94, not rounded up.
    const QImage thumbnail
        = AnnotationLibraryImage::decodeThumbnail(encodedImage("png", { 3840, 2160 }, Qt::darkCyan), rowBox);
    // 3840 × 2160 fitted into 168 × 104: the width decides.
    EXPECT_EQ(thumbnail.size(), QSize(168, 94));
    EXPECT_EQ(thumbnail.pixelColor(80, 40), QColor(Qt::darkCyan));
}

TEST(AnnotationLibraryImage, ASmallPictureIsNeverEnlarged)
{
    EXPECT_EQ(
        AnnotationLibraryImage::decodeThumbnail(encodedImage("png", { 40, 30 }, Qt::red), rowBox).size(),
        QSize(40, 30));
    EXPECT_EQ(AnnotationLibraryImage::decodeThumbnail(encodedImage("png", { 1, 1 }, Qt::red), rowBox).size(),
        QSize(1, 1));
}

TEST(AnnotationLibraryImage, ATallPictureFitsTheHeight)
{
    // The full height of 104 leaves a width of 104 × 100 / 2000 = 5.2, cut to 5.
    EXPECT_EQ(
        AnnotationLibraryImage::decodeThumbnail(encodedImage("png", { 100, 2000 }, Qt::blue), rowBox).size(),
        QSize(5, 104));
}

TEST(AnnotationLibraryImage, BadBytesGiveNoPicture)
{
    const QByteArray png = encodedImage("png", { 400, 300 }, Qt::green);
    EXPECT_TRUE(AnnotationLibraryImage::decodeThumbnail({}, rowBox).isNull());
    EXPECT_TRUE(AnnotationLibraryImage::decodeThumbnail("not a picture at all", rowBox).isNull());
    EXPECT_TRUE(AnnotationLibraryImage::decodeThumbnail(png.left(png.size() / 2), rowBox).isNull());
    // A PNG signature and header chunk take 33 bytes, so 30 bytes end inside the header's
    // checksum.
    EXPECT_TRUE(AnnotationLibraryImage::decodeThumbnail(png.left(30), rowBox).isNull());
}

TEST(AnnotationLibraryImage, ADecompressionBombIsRefusedFromItsHeader)
{
    const QByteArray bomb = decompressionBombPNG();
    ASSERT_GT(bomb.size(), 0);
    // The file stays under 1 MiB, so the length of the input alone does not explain the refusal.
    ASSERT_LT(bomb.size(), 1 << 20);
    EXPECT_TRUE(AnnotationLibraryImage::decodeThumbnail(bomb, rowBox).isNull());
}

} // namespace
