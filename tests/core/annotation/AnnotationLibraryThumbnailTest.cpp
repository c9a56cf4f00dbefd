/*
 * Runs pictures of several shapes and some unusable bytes through a thumbnail decoder, checking
 * that the result fits the row's pixel box without being enlarged and that a failure shows as a
 * null image, not as an exception.
 */
#include "core/annotation/AnnotationLibraryThumbnail.h"
#include "support/EncodedImage.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

const QSize rowBox(168, 104); // 84 × 52 points at a device pixel ratio of 2

TEST(AnnotationLibraryThumbnail, ALargeScreenshotIsKeptOnlyAtRowSize)
{
    // At full width the height is 2160 × 168 / 3840 = 94.5, and the half pixel is dropped.
    const QImage thumbnail
        = AnnotationLibraryThumbnail::decode(encodedImage("png", { 3840, 2160 }, Qt::darkCyan), rowBox);
    // 3840 × 2160 fitted into 168 × 104: the width decides.
    EXPECT_EQ(thumbnail.size(), QSize(168, 94));
    // A picture of one colour must keep it when scaled; the point lies near the middle.
    EXPECT_EQ(thumbnail.pixelColor(80, 40), QColor(Qt::darkCyan));
}

TEST(AnnotationLibraryThumbnail, ASmallPictureIsNeverEnlarged)
{
    EXPECT_EQ(AnnotationLibraryThumbnail::decode(encodedImage("png", { 40, 30 }, Qt::red), rowBox).size(),
        QSize(40, 30));
    EXPECT_EQ(AnnotationLibraryThumbnail::decode(encodedImage("png", { 1, 1 }, Qt::red), rowBox).size(),
        QSize(1, 1));
}

TEST(AnnotationLibraryThumbnail, ATallPictureFitsTheHeight)
{
    // The width is 100 × 104 / 2000 = 5.2, which becomes 5.
    EXPECT_EQ(AnnotationLibraryThumbnail::decode(encodedImage("png", { 100, 2000 }, Qt::blue), rowBox).size(),
        QSize(5, 104));
}

TEST(AnnotationLibraryThumbnail, BadBytesGiveNoPicture)
{
    const QByteArray png = encodedImage("png", { 400, 300 }, Qt::green);
    EXPECT_TRUE(AnnotationLibraryThumbnail::decode({}, rowBox).isNull());
    EXPECT_TRUE(AnnotationLibraryThumbnail::decode("not a picture at all", rowBox).isNull());
    // Half a file still has a readable header, yet a partly decoded picture is not accepted.
    EXPECT_TRUE(AnnotationLibraryThumbnail::decode(png.left(png.size() / 2), rowBox).isNull());
    EXPECT_TRUE(AnnotationLibraryThumbnail::decode(png.left(30), rowBox).isNull());
}

TEST(AnnotationLibraryThumbnail, ADecompressionBombIsRefusedFromItsHeader)
{
    const QByteArray bomb = decompressionBombPNG();
    ASSERT_GT(bomb.size(), 0);
    // Keeps the encoded input small, below 1 MiB.
    ASSERT_LT(bomb.size(), 1 << 20);
    EXPECT_TRUE(AnnotationLibraryThumbnail::decode(bomb, rowBox).isNull());
}

} // namespace
