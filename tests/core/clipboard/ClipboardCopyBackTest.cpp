/*
 * Checks that ClipboardCopyBack puts history entries back on a pasteboard and answers with
 * success, failed or superseded. Text and file entries are answered before copyBack returns, while
 * images are prepared first and answered later, so the fixture has copySync for the former and
 * copyAndWait for the latter. Images are read from asset files that storedImage writes into a
 * temporary folder under hash-based names. The fake pasteboard counts writes and changes, which
 * shows whether a refused or overtaken request left the clipboard untouched.
 */
#include "ClipboardTestSupport.h"

#include "core/clipboard/ClipboardCopyBack.h"

#include <QCryptographicHash>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using CopyBackResult = ClipboardCopyBackResult;

ClipboardEntry text(const QString& content)
{
    return { "T" + content, ClipboardItemKind::text, content, content, false, t0, std::nullopt };
}

ClipboardEntry file(const QString& path)
{
    return { "F" + path, ClipboardItemKind::fileURL, path, path, false, t0, std::nullopt };
}

class ClipboardCopyBackTest : public ::testing::Test {
protected:
    // Asset paths are relative to the directory that holds this file, so storedImage writes below
    // the same directory.
    ClipboardCopyBackTest()
    {
        copyBack.setFolder(ClipboardHistoryFolder(dir.filePath("clipboard-history.json")));
    }

    // Stores the bytes as an asset and gives its entry.
    ClipboardEntry storedImage(
        const QByteArray& bytes, ClipboardImageFormat format, int width = 4, int height = 4)
    {
        // Name, size and hash come from the bytes, so the asset agrees with its file even when the
        // bytes are no image. Equal bytes in the same format share one file.
        const QString sha
            = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        const QString relative
            = "clipboard-history-assets/" + sha + "." + ClipboardImageFormats::fileExtension(format);
        writeFile(dir.filePath(relative), bytes);
        const ClipboardImageAsset asset = ClipboardImageAsset::make(
            relative, width, height, bytes.size(), sha, ClipboardImageFormats::pasteboardType(format));
        return { "I" + sha, ClipboardItemKind::image, relative, "Image", false, t0, asset };
    }

    CopyBackResult copySync(const ClipboardEntryList& entries, bool commit = true)
    {
        std::optional<CopyBackResult> result;
        copyBack.copyBack(
            entries, [commit] { return commit; }, [&result](CopyBackResult r) { result = r; });
        EXPECT_TRUE(result.has_value()) << "a text or file copy-back answers before it returns";
        return result.value_or(CopyBackResult::failed);
    }
    CopyBackResult copyAndWait(const ClipboardEntry& entry)
    {
        std::optional<CopyBackResult> result;
        copyBack.copyBack(
            entry, [] { return true; }, [&result](CopyBackResult r) { result = r; });
        // Image answers arrive later, so the captured result has to stay alive until this wait
        // ends.
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(CopyBackResult::failed);
    }

    QTemporaryDir dir;
    FakePasteboard pasteboard;
    std::optional<qint64> seenChangeCount;
    // Declared last because it is given the pasteboard and its callback writes seenChangeCount.
    // 1'000'000 is the byte limit for an image, and the fixed clock lets lastCopyBackAt be
    // compared exactly.
    ClipboardCopyBack copyBack { pasteboard, 1'000'000, [this](qint64 count) { seenChangeCount = count; },
        [] { return t0; } };
};

TEST_F(ClipboardCopyBackTest, TextGoesBackExactlyAndItsChangeIsMarkedSeen)
{
    EXPECT_EQ(copySync({ text("  x  ") }), CopyBackResult::success);
    EXPECT_EQ(pasteboard.text(), QString("  x  "));
    EXPECT_EQ(seenChangeCount, pasteboard.changeCount());
    EXPECT_EQ(copyBack.lastCopyBackAt(), t0);

    // A leading U+FEFF is the text's first character, alone and in a list (the bytes written are
    // compared: reading them back as a QString would drop it again).
    const QString marked = u"\ufeffx"_qs;
    EXPECT_EQ(copySync({ text(marked) }), CopyBackResult::success);
    EXPECT_EQ(pasteboard.data("text/plain"), marked.toUtf8());
    EXPECT_EQ(copySync({ text(marked), text(marked) }), CopyBackResult::success);
    EXPECT_EQ(pasteboard.data("text/plain"), (marked + "\n" + marked).toUtf8());
}

TEST_F(ClipboardCopyBackTest, AWithdrawnCallerLeavesTheClipboardAlone)
{
    EXPECT_EQ(copySync({ text("x") }, false), CopyBackResult::superseded);
    // With a willing caller this mixed list would be failed, so the withdrawal takes precedence
    // over the check of the list.
    EXPECT_EQ(copySync({ text("x"), file("/f") }, false), CopyBackResult::superseded);
    EXPECT_EQ(pasteboard.writes, 0);
    EXPECT_FALSE(copyBack.lastCopyBackAt());
}

TEST_F(ClipboardCopyBackTest, ListsBecomeOneTextOrOneFileWriteOrFail)
{
    EXPECT_EQ(copySync({ text("a"), text("b"), text("c") }), CopyBackResult::success);
    EXPECT_EQ(pasteboard.text(), QString("a\nb\nc"));

    EXPECT_EQ(copySync({ file("/home/u/a b.txt"), file("/tmp/c") }), CopyBackResult::success);
    // The URI list ends each line with CRLF, the last included; the GNOME form starts with the
    // word copy and separates with LF, with no newline at the end. The space becomes %20 in both.
    EXPECT_EQ(pasteboard.data("text/uri-list"), QByteArray("file:///home/u/a%20b.txt\r\nfile:///tmp/c\r\n"));
    EXPECT_EQ(pasteboard.data("x-special/gnome-copied-files"),
        QByteArray("copy\nfile:///home/u/a%20b.txt\nfile:///tmp/c"));

    const int writes = pasteboard.writes;
    // A mix of kinds and an empty list fail without a write, so the count stays put.
    EXPECT_EQ(copySync({ text("a"), file("/f") }), CopyBackResult::failed);
    EXPECT_EQ(copySync({}), CopyBackResult::failed);
    EXPECT_EQ(pasteboard.writes, writes);

    pasteboard.refuseWrites = true;
    EXPECT_EQ(copySync({ text("refused") }), CopyBackResult::failed);
}

TEST_F(ClipboardCopyBackTest, ImagesAreOfferedInBothFormats)
{
    const QByteArray png = encodedImage(5, 3, "png");
    EXPECT_EQ(copyAndWait(storedImage(png, ClipboardImageFormat::png, 5, 3)), CopyBackResult::success);
    // The stored format must come back byte for byte; the converted one is decoded and judged by
    // its size, since its exact encoding is not fixed.
    EXPECT_EQ(pasteboard.data("image/png"), png);
    EXPECT_EQ(QImage::fromData(pasteboard.data("image/tiff"), "tiff").size(), QSize(5, 3));

    const QByteArray tiff = encodedImage(5, 3, "tiff");
    EXPECT_EQ(copyAndWait(storedImage(tiff, ClipboardImageFormat::tiff, 5, 3)), CopyBackResult::success);
    EXPECT_EQ(pasteboard.data("image/tiff"), tiff);
    EXPECT_EQ(QImage::fromData(pasteboard.data("image/png"), "png").size(), QSize(5, 3));
    EXPECT_EQ(seenChangeCount, pasteboard.changeCount());
}

TEST_F(ClipboardCopyBackTest, TwoColourImagesKeepTheirColoursInTheOtherFormat)
{
    // Both colours would change if red and blue were swapped, and the two pixels checked are
    // opposite corners of the 60 × 40 image.
    const QColor orange(0xff, 0xa5, 0x00);
    const QColor blue(0, 0, 255);
    const QByteArray png = encodedTwoColourImage(60, 40, "png", orange, blue);
    EXPECT_EQ(copyAndWait(storedImage(png, ClipboardImageFormat::png, 60, 40)), CopyBackResult::success);
    const QImage tiff = QImage::fromData(pasteboard.data("image/tiff"), "tiff");
    EXPECT_EQ(tiff.pixelColor(0, 0), orange);
    EXPECT_EQ(tiff.pixelColor(59, 39), blue);
}

TEST_F(ClipboardCopyBackTest, ImagesAboveSixteenMegapixelsGoBackInTheirOwnFormatOnly)
{
    // 4097 × 4096 is 16,781,312 pixels, one column more than 4096 × 4096. A plain white image
    // keeps the file within the fixture's byte limit, so the pixel count is what rules out the
    // conversion.
    const QByteArray png = encodedImage(4097, 4096, "png", Qt::white);
    EXPECT_EQ(copyAndWait(storedImage(png, ClipboardImageFormat::png, 4097, 4096)), CopyBackResult::success);
    EXPECT_EQ(pasteboard.data("image/png"), png);
    EXPECT_TRUE(pasteboard.data("image/tiff").isEmpty());
}

TEST_F(ClipboardCopyBackTest, UnusableImagesFail)
{
    const QByteArray png = encodedImage(4, 4, "png");
    ClipboardEntry noAsset = storedImage(png, ClipboardImageFormat::png);
    noAsset.imageAsset.reset();
    ClipboardEntry outside = storedImage(png, ClipboardImageFormat::png);
    // The path begins in the assets folder but climbs out of it through the parent step.
    outside.imageAsset->relativePath = "clipboard-history-assets/../clipboard-history.json";
    ClipboardEntry missing = storedImage(png, ClipboardImageFormat::png);
    QFile::remove(dir.filePath(missing.imageAsset->relativePath));
    // Size and hash match the file, so the refusal has to come from its content.
    const ClipboardEntry notAnImage = storedImage("not an image at all", ClipboardImageFormat::png);

    for (const ClipboardEntry& entry : { noAsset, outside, missing, notAnImage })
        EXPECT_EQ(copyAndWait(entry), CopyBackResult::failed)
            << entry.imageAsset.value_or(ClipboardImageAsset()).relativePath.toStdString();
    EXPECT_EQ(pasteboard.writes, 0);
}

TEST_F(ClipboardCopyBackTest, TheByteLimitIsInclusive)
{
    const QByteArray png = encodedImage(4, 4, "png");
    // A limit equal to the file size passes and one byte less fails.
    for (const qint64 limit : { qint64(png.size()), qint64(png.size() - 1) }) {
        QTemporaryDir other;
        ClipboardCopyBack limited(pasteboard, limit, [](qint64) {});
        limited.setFolder(ClipboardHistoryFolder(dir.filePath("clipboard-history.json")));
        std::optional<CopyBackResult> result;
        limited.copyBack(
            storedImage(png, ClipboardImageFormat::png), [] { return true; },
            [&result](CopyBackResult r) { result = r; });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(*result, limit == png.size() ? CopyBackResult::success : CopyBackResult::failed) << limit;
    }
}

TEST_F(ClipboardCopyBackTest, OnlyTheNewestCopyBackWritesAndAnotherCopyWins)
{
    // Different colours give different bytes, hence two separate assets.
    const ClipboardEntry first = storedImage(encodedImage(4, 4, "png", Qt::red), ClipboardImageFormat::png);
    const ClipboardEntry second = storedImage(encodedImage(4, 4, "png", Qt::blue), ClipboardImageFormat::png);
    std::vector<CopyBackResult> results;
    copyBack.copyBack(
        first, [] { return true; }, [&results](CopyBackResult r) { results.push_back(r); });
    // Started without waiting in between, so it overtakes the first, which answers superseded
    // before the second succeeds.
    copyBack.copyBack(
        second, [] { return true; }, [&results](CopyBackResult r) { results.push_back(r); });
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, std::vector<CopyBackResult>({ CopyBackResult::superseded, CopyBackResult::success }));
    EXPECT_EQ(pasteboard.writes, 1);

    // Another application copies while the image is being prepared: its content stays.
    std::optional<CopyBackResult> result;
    copyBack.copyBack(
        first, [] { return true; }, [&result](CopyBackResult r) { result = r; });
    // No wait comes before this, so it lands between the request and the pasteboard write.
    pasteboard.offerText("someone else");
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, CopyBackResult::superseded);
    EXPECT_EQ(pasteboard.text(), QString("someone else"));
}

} // namespace
