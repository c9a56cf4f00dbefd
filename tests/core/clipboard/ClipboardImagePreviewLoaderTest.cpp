/*
 * Exercises the loader that turns clipboard image files into thumbnails and full-size originals.
 * The tests write real files into a temporary folder, ask a loader for them and wait until the
 * callback has run, because a decode answers later while a cached thumbnail answers inside the
 * call. The counter thumbnailDecodesStarted() tells a shared or cached answer from a fresh decode.
 */
#include "ClipboardTestSupport.h"

#include "core/clipboard/ClipboardImagePreviewLoader.h"

using namespace quorvel;
using namespace quorvel::testing;

using Loader = ClipboardImagePreviewLoader;

TEST(ClipboardImagePreviewLoader, ThumbnailKeysUseTheClampedSize)
{
    EXPECT_EQ(Loader::thumbnailKey("abc", 72), "abc|72");
    // Sizes are clamped to 1 through 512 before they enter the key, so 0 and -5 share one key and
    // 1000 gets the key of 512.
    EXPECT_EQ(Loader::thumbnailKey("abc", 0), "abc|1");
    EXPECT_EQ(Loader::thumbnailKey("abc", -5), "abc|1");
    EXPECT_EQ(Loader::thumbnailKey("abc", 1000), "abc|512");
}

TEST(ClipboardImagePreviewLoader, RequestsForOneKeyShareOneDecodeAndTheCache)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.png");
    writeFile(path, encodedImage(300, 150, "png"));
    Loader loader;
    std::vector<int> order;
    std::optional<QImage> first;
    loader.load(path, "a", 72, 1 << 20, [&](std::optional<QImage> image) {
        order.push_back(1);
        first = image;
    });
    // Both requests have the key a|72, so one decode serves them, and the callbacks run in the
    // order of the requests.
    loader.load(path, "a", 72, 1 << 20, [&](std::optional<QImage>) { order.push_back(2); });
    ASSERT_TRUE(waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, std::vector<int>({ 1, 2 }));
    EXPECT_EQ(loader.thumbnailDecodesStarted(), 1);
    ASSERT_TRUE(first);
    // The 300 by 150 source keeps its proportions: the longer side becomes 72 and the other 150 *
    // 72 / 300 = 36.
    EXPECT_EQ(first->size(), QSize(72, 36));

    // Checked straight after load() without waiting, so it holds only if the cached image is
    // handed over before load() returns.
    bool answeredAtOnce = false;
    loader.load(
        path, "a", 72, 1 << 20, [&](std::optional<QImage> image) { answeredAtOnce = image.has_value(); });
    EXPECT_TRUE(answeredAtOnce);

    // Another size is another key and another decode.
    bool done = false;
    loader.load(path, "a", 480, 1 << 20, [&](std::optional<QImage>) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(loader.thumbnailDecodesStarted(), 2);
}

TEST(ClipboardImagePreviewLoader, UnusableFilesGiveNoImageAndAreNotCached)
{
    QTemporaryDir dir;
    const QByteArray png = encodedImage(10, 10, "png");
    writeFile(dir.filePath("ok.png"), png);
    writeFile(dir.filePath("empty.png"), "");
    QDir().mkpath(dir.filePath("folder.png"));
    struct Case {
        QString name;
        qint64 byteLimit;
        bool image;
    };
    // The byte limit is inclusive: a file of exactly png.size() bytes is decoded, and an allowance
    // one byte smaller refuses it.
    const Case cases[] = {
        { "ok.png", png.size(), true },
        { "ok.png", png.size() - 1, false },
        { "empty.png", 100, false },
        { "folder.png", 100, false },
        { "missing.png", 100, false },
    };
    Loader loader;
    for (const Case& c : cases) {
        // The outer optional says whether the callback has run, the inner one whether it brought
        // an image. With one level, a refusal would look like no answer yet.
        std::optional<std::optional<QImage>> result;
        // The limit is part of the id, so the two ok.png cases have different keys and the refused
        // one cannot be answered by the image cached for the other.
        loader.load(dir.filePath(c.name), c.name + QString::number(c.byteLimit), 72, c.byteLimit,
            [&result](std::optional<QImage> image) { result = image; });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result->has_value(), c.image) << c.name.toStdString() << c.byteLimit;
    }
    const int decodes = loader.thumbnailDecodesStarted();
    bool done = false;
    // Repeats the id of the last case. One more decode on the counter shows that the failure was
    // not remembered, so a file that appears later can still be loaded.
    loader.load(dir.filePath("missing.png"), "missing.png100", 72, 100,
        [&done](std::optional<QImage>) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(loader.thumbnailDecodesStarted(), decodes + 1);
}

TEST(ClipboardImagePreviewLoader, OriginalsComeUprightWithTheirSizeInPoints)
{
    QTemporaryDir dir;
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::green);
    // PNG stores whole dots per metre, so 144 dpi becomes 5669, which is about 143.99 dpi when
    // read back. The exact 100 by 50 points expected below therefore need rounding in the loader.
    image.setDotsPerMeterX(qRound(144 / 0.0254));
    image.setDotsPerMeterY(qRound(144 / 0.0254));
    image.save(dir.filePath("retina.png"));
    QImage plain(200, 100, QImage::Format_RGB32);
    plain.fill(Qt::green);
    plain.save(dir.filePath("plain.png"));
    {
        // The block ends the writer's life, which closes the file before the loader opens it.
        QImageWriter turned(dir.filePath("turned.jpg"), "jpeg");
        // The JPEG keeps its pixels at 200 by 100 and records the turn as orientation data, so a
        // loader that ignored it would report 200 by 100 instead of 100 by 200.
        turned.setTransformation(QImageIOHandler::TransformationRotate90);
        ASSERT_TRUE(turned.write(plain));
    }
    struct Case {
        const char* name;
        QSize pixels;
        QSizeF points;
    };
    const Case cases[] = {
        { "retina.png", { 200, 100 }, { 100, 50 } },
        { "plain.png", { 200, 100 }, { 200, 100 } },
        { "turned.jpg", { 100, 200 }, { 100, 200 } },
    };
    Loader loader;
    for (const Case& c : cases) {
        std::optional<std::optional<ClipboardLoadedOriginalImage>> result;
        loader.loadOriginal(dir.filePath(c.name), 1 << 20, [&result](auto loaded) { result = loaded; });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        ASSERT_TRUE(result->has_value()) << c.name;
        EXPECT_EQ((*result)->image.size(), c.pixels) << c.name;
        EXPECT_EQ((*result)->pointSize, c.points) << c.name;
    }
    // A resolution of zero or NaN leaves the pixel count as it is; otherwise points are pixels *
    // 72 / dpi, here 2000 * 72 / 144 = 1000.
    EXPECT_DOUBLE_EQ(Loader::pointDimension(2000, 0), 2000);
    EXPECT_DOUBLE_EQ(Loader::pointDimension(2000, std::nan("")), 2000);
    EXPECT_DOUBLE_EQ(Loader::pointDimension(2000, 144), 1000);
}

TEST(ClipboardImagePreviewLoader, APaletteImageKeepsItsColoursWhenScaledDown)
{
    QTemporaryDir dir;
    struct Case {
        QImage::Format format;
        const char* name;
    };
    const Case cases[] = { { QImage::Format_Mono, "mono.png" }, { QImage::Format_Indexed8, "indexed.png" } };
    for (const Case& row : cases) {
        QImage source(300, 300, row.format);
        source.setColorCount(2);
        source.setColor(0, qRgb(0, 128, 0));
        source.setColor(1, qRgb(255, 255, 255));
        // Index 0 fills the picture with green, so scaling that lost the colour table or mixed raw
        // indexes would show as another colour.
        source.fill(0);
        const QString path = dir.filePath(row.name);
        ASSERT_TRUE(source.save(path, "PNG"));
        Loader loader;
        std::optional<QImage> thumbnail;
        bool done = false;
        loader.load(path, row.name, 72, 1 << 20, [&](std::optional<QImage> image) {
            thumbnail = image;
            done = true;
        });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        ASSERT_TRUE(thumbnail) << row.name;
        EXPECT_EQ(thumbnail->size(), QSize(72, 72));
        for (const QPoint at : { QPoint(0, 0), QPoint(36, 36), QPoint(71, 71) })
            EXPECT_EQ(thumbnail->pixelColor(at), QColor(0, 128, 0)) << row.name << " at " << at.x();
    }
}
