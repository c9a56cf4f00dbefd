/*
 * Runs the text and barcode recognizers on pictures with known content and compares what they
 * return with it. Most pictures are drawn here, encoded to image bytes and passed in that form, so
 * decoding is tested along with recognition. Most text tests share one engine through
 * recognizer(), while the test of idle unloading makes its own. Failures arrive as
 * ActionRegistryError and are compared by their English description. The Tesseract language data
 * and the fonts named here must be installed.
 */
#include "core/execution/ActionRegistryError.h"
#include "platform/modules/WarmTextRecognition.h"
#include "platform/ocr/RecognitionImage.h"
#include "platform/ocr/TesseractTextRecognizer.h"
#include "platform/ocr/ZxingBarcodeRecognizer.h"
#include "support/EditDistance.h"
#include "support/EventWait.h"
#include "support/RecognitionCrops.h"
#include "support/RenderedText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

// A macro only affects headers included after it, so this line has to stay above the ZXing
// includes.
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace quorvel {
namespace {

// PNG, the default, is lossless, so the recognizer decodes exactly the pixels that were drawn.
QByteArray encoded(const QImage& image, const char* format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray renderedPng(const QStringList& lines, QSize size, int pixelSize,
    const QString& family = QStringLiteral("DejaVu Sans"))
{
    return encoded(renderedText(lines, size, pixelSize, family));
}

// One engine for the whole suite: loading the Chinese data takes a moment.
TesseractTextRecognizer& recognizer()
{
    // Built on the first call and kept until the process ends, so what one test does to the engine
    // is seen by the next.
    static TesseractTextRecognizer shared;
    return shared;
}

// Turns a thrown error into text that can be compared. Work that does not throw gives "no error",
// which fails the comparison with a readable message; other exception types pass through to the
// test framework.
QString recognizeFailure(const std::function<void()>& work)
{
    try {
        work();
    } catch (const ActionRegistryError& error) {
        return error.description(ResolvedAppLanguage::english);
    }
    return QStringLiteral("no error");
}

TEST(TesseractTextRecognizer, ChoosesSegmentationByTheImageShapeAndItsLines)
{
    EXPECT_EQ(TesseractTextRecognizer::segmentationFor(QSize(600, 40), 1),
        TesseractTextRecognizer::Segmentation::singleLine);
    // A wide shape does not decide alone: 700 by 70 is ten times as wide as high, but its three
    // lines make it a block.
    EXPECT_EQ(TesseractTextRecognizer::segmentationFor(QSize(700, 70), 3),
        TesseractTextRecognizer::Segmentation::singleBlock);
    // Nor does a single line decide alone: in a 400 by 300 image it is read as a block.
    EXPECT_EQ(TesseractTextRecognizer::segmentationFor(QSize(400, 300), 1),
        TesseractTextRecognizer::Segmentation::singleBlock);
    EXPECT_EQ(TesseractTextRecognizer::segmentationFor(QSize(1920, 1080), 20),
        TesseractTextRecognizer::Segmentation::page);
}

// The share of `expected`'s characters read right (1 − edit distance ÷ length). Spaces in a line
// that holds CJK characters do not count: Chinese typesetting often leaves them out between
// Chinese and Latin letters or digits, and the engine may do either.
double characterAccuracy(const QString& expected, const QString& read)
{
    // Covers Han characters, CJK punctuation and the full-width forms.
    static const QRegularExpression cjk(QStringLiteral("[\\p{Han}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}]"));
    // The choice is made line by line, on either text by itself: "今天 5 度" and "今天5度" become equal,
    // while a purely English line keeps its spaces and a missing one counts as an error.
    const auto comparable = [](const QString& text) {
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            if (line.contains(cjk))
                line.remove(QLatin1Char(' '));
        }
        return lines.join(QLatin1Char('\n'));
    };
    const QString a = comparable(expected);
    // One wrong character in 20 gives 1 − 1 ÷ 20 = 0.95. The expected text must not be empty,
    // since its length is the divisor, and a much longer reading can push the result below zero.
    return 1.0 - double(editDistance(a, comparable(read))) / double(a.size());
}

// Crops of screen text as users select them, with the text they show: English, Chinese and both;
// one to three lines; tight to the ink or with background around; dark on light and light on dark;
// terminal text in a bitmap font, one crop cutting lines in half at its top and bottom edges (the
// cut lines are left out); light labels on a dark bar and on coloured buttons. Each is read line
// for line, a slip of a letter at most, and the lines of its pass mark exactly.
TEST(TesseractTextRecognizer, ReadsCropsOfScreenTextLineForLine)
{
    // The fixture path is joined to the folder name at compile time, so the macro must expand to a
    // string literal.
    const QDir folder(QStringLiteral(QUORVEL_TEST_FIXTURES "/recognition"));
    const std::optional<QList<RecognitionFixtureCrop>> crops = readRecognitionCrops(folder);
    ASSERT_TRUE(crops);
    for (const RecognitionFixtureCrop& fixture : *crops) {
        QFile crop(folder.filePath(fixture.file));
        ASSERT_TRUE(crop.open(QIODevice::ReadOnly));
        const QString text = recognizer().recognizeText(crop.readAll());
        const std::string label = fixture.file.toStdString() + ": " + text.toStdString();
        // Line breaks are counted on their own because in the accuracy below a lost break would be
        // just one edit and could pass unnoticed.
        EXPECT_EQ(text.count(QLatin1Char('\n')), fixture.expected.count(QLatin1Char('\n'))) << label;
        EXPECT_GE(characterAccuracy(fixture.expected, text), 0.95) << label;
        EXPECT_EQ(recognitionMissedLines(fixture, text), QList<int>()) << label;
    }
    // The loop would pass on an empty or shortened list, so the number of crops is checked as
    // well.
    EXPECT_GE(crops->size(), 19);
}

TEST(TesseractTextRecognizer, JoinsFileNamesTheEngineSplitAtTheirDot)
{
    // The extension alone does not decide: "app,log" becomes "app.log", but "up, log" stays as it
    // is. The space does not decide alone either, since "report, json" is joined.
    const std::pair<const char*, const char*> cases[] = {
        { "wrote report, json", "wrote report.json" },
        { "saved CMakeCache,txt", "saved CMakeCache.txt" },
        { "main. cpp and main. h", "main.cpp and main.h" },
        { "see app,log", "see app.log" },
        // Prose keeps its commas and full stops.
        { "Sign up, log in", "Sign up, log in" },
        { "a, b, c", "a, b, c" },
        { "f(a,c) done. Then", "f(a,c) done. Then" },
    };
    for (const auto& [read, joined] : cases) {
        EXPECT_EQ(TesseractTextRecognizer::joinFileNames(QString::fromUtf8(read)), QString::fromUtf8(joined))
            << read;
    }
}

// Lines far apart are still one line break apart: the text is the lines read, nothing added.
TEST(TesseractTextRecognizer, LeavesOutLinesOfSpacesAndAddsNoEmptyLineBetweenParagraphs)
{
    QImage page = renderedText({ QStringLiteral("First paragraph here") }, QSize(1400, 900), 32);
    {
        // The inner block ends the painter before the page is encoded, so the image is complete
        // and no longer being painted on.
        QPainter painter(&page);
        // Specks and a rule the engine would read as lines of spaces.
        painter.fillRect(QRect(40, 200, 1300, 2), Qt::black);
        painter.fillRect(QRect(700, 320, 3, 3), Qt::black);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(32);
        painter.setFont(font);
        painter.drawText(16, 520, QStringLiteral("Second paragraph far below"));
    }
    EXPECT_EQ(recognizer().recognizeText(encoded(page)).toStdString(),
        "First paragraph here\nSecond paragraph far below");
}

TEST(TesseractTextRecognizer, JoinsCjkCharactersTheEngineSpacedApart)
{
    // Only a space with CJK characters on both sides goes; those next to or inside "hello world"
    // stay.
    EXPECT_EQ(TesseractTextRecognizer::joinCjkRuns(QStringLiteral("你 好 世 界 hello world 中 文")),
        QStringLiteral("你好世界 hello world 中文"));
}

TEST(TesseractTextRecognizer, ReadsAOneLineCropOfEnglish)
{
    // Loads the engine ahead of use; the recognition below would otherwise do it by itself.
    ASSERT_TRUE(recognizer().warmUp());
    EXPECT_EQ(recognizer().recognizeText(renderedPng({ QStringLiteral("Hello 123") }, QSize(600, 120), 48)),
        QStringLiteral("Hello 123"));
}

TEST(WarmTextRecognition, TheEngineIsUnloadedAfterEachIdlePeriodAndReloadedByTheNextUse)
{
    // An engine of its own, since this test unloads it and the shared one must stay loaded for the
    // others. English data is enough for the text used here. Both the test and the warm-up object
    // hold it, hence the shared pointer.
    auto engine = std::make_shared<TesseractTextRecognizer>(QStringLiteral("eng"));
    WarmTextRecognition warm(engine, std::chrono::milliseconds(50));
    int released = 0;
    QObject::connect(&warm, &WarmTextRecognition::released, [&released] { ++released; });
    warm.warmUp();
    // The idle period is only 50 ms; the long limit leaves time for loading the data first.
    ASSERT_TRUE(processEventsUntil([&] { return released == 1; }, 30000));
    EXPECT_FALSE(engine->isLoaded());
    // Nothing is loaded any more, so a further release reports false.
    EXPECT_FALSE(engine->release());

    // A recognition that was not announced loads the engine again; its end starts a new period.
    EXPECT_EQ(engine->recognizeText(renderedPng({ QStringLiteral("Hello 123") }, QSize(600, 120), 48)),
        QStringLiteral("Hello 123"));
    EXPECT_TRUE(engine->isLoaded());
    // The recognition was called on the engine, not on warm, so a second release shows that warm
    // notices such use too.
    ASSERT_TRUE(processEventsUntil([&] { return released == 2; }, 30000));
    EXPECT_FALSE(engine->isLoaded());
}

TEST(TesseractTextRecognizer, ReadsASmallOneLineCropOfChinese)
{
    // The font is named because DejaVu Sans, the default of renderedPng, has no Chinese glyphs.
    EXPECT_EQ(recognizer().recognizeText(renderedPng({ QStringLiteral("今天天气很好") }, QSize(300, 36), 24,
                  QStringLiteral("Noto Sans CJK SC"))),
        QStringLiteral("今天天气很好"));
}

TEST(TesseractTextRecognizer, ReadsLinesOfAPageWithBoxesFromTheBottomLeft)
{
    const QStringList lines { QStringLiteral("The quick brown fox"),
        QStringLiteral("jumps over the lazy dog") };
    const QByteArray page = renderedPng(lines, QSize(1200, 900), 40);
    EXPECT_EQ(recognizer().recognizeText(page), lines.join(QLatin1Char('\n')));
    const QList<RecognizedTextBlock> blocks = recognizer().recognizeTextBlocks(page);
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].text, lines[0]);
    // Boxes are fractions of the image with y growing upwards, so the first line has the larger y,
    // here above 0.8.
    EXPECT_GT(blocks[0].y, blocks[1].y);
    EXPECT_GT(blocks[0].y, 0.8);
    // The text starts about 20 pixels from the left edge: 20 ÷ 1200 is 0.017, and the tolerance of
    // 0.02 allows 24 pixels either way.
    EXPECT_NEAR(blocks[0].x, 20.0 / 1200, 0.02);
    EXPECT_GT(blocks[0].width, 0.2);
    EXPECT_LT(blocks[0].height, 0.1);
}

TEST(TesseractTextRecognizer, AnImageWithoutTextIsAnEmptySuccess)
{
    QImage blank(200, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // An image without text must not throw. A null QString equals an empty one, so either passes.
    EXPECT_EQ(recognizer().recognizeText(encoded(blank)), QString());
    EXPECT_TRUE(recognizer().recognizeTextBlocks(encoded(blank)).isEmpty());
}

TEST(Recognizers, BytesThatAreNoImageAreUnsupportedImageData)
{
    const QByteArray notAnImage = "just some text, not an image\n";
    EXPECT_EQ(recognizeFailure([&] { recognizer().recognizeText(notAnImage); }),
        QStringLiteral("Could not recognize text: Unsupported image data."));
    // Only the end of the message is compared, so its beginning may differ from the one for text.
    EXPECT_EQ(recognizeFailure([&] {
        ZxingBarcodeRecognizer().recognizeBarcodes(notAnImage);
    }).endsWith(QStringLiteral("Unsupported image data.")),
        true);
}

TEST(RecognitionImage, AHugeImageIsDecodedScaledDownWithinThePixelLimit)
{
    // One byte per pixel keeps this test image at about 50 MB.
    QImage huge(10000, 5000, QImage::Format_Grayscale8); // 50 megapixels
    huge.fill(255);
    const std::optional<QImage> decoded = RecognitionImage::decode(encoded(huge));
    ASSERT_TRUE(decoded);
    // The product is taken in 64 bits so that it cannot overflow int.
    EXPECT_LE(qint64(decoded->width()) * decoded->height(), RecognitionImage::pixelLimit);
    // Scaling has to keep the 2 to 1 shape, or the characters would be distorted.
    EXPECT_NEAR(double(decoded->width()) / decoded->height(), 2.0, 0.01);
}

// Draws a QR code with a margin of four modules, the quiet zone readers expect around it. The
// image takes its size from the matrix, not from the requested size, so the loops stay within
// both. A set bit is a dark module.
QImage qrCode(const QString& text, int size)
{
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                        .setEncoding(ZXing::CharacterSet::UTF8)
                                        .setMargin(4)
                                        .encode(text.toStdWString(), size, size);
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

TEST(ZxingBarcodeRecognizer, DecodesGeneratedCodesInReadingOrder)
{
    QImage sheet(900, 700, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // The right code is drawn before the left one, so the expected order can only come from
    // sorting by position. The two upper codes end at the same height, 40 + 300 = 340, and form
    // one row.
    painter.drawImage(500, 40, qrCode(QStringLiteral("https://example.org/right"), 300));
    painter.drawImage(40, 40, qrCode(QStringLiteral("https://example.org/left"), 300));
    painter.drawImage(40, 380, qrCode(QStringLiteral("第三 third"), 300));
    // Painting has to end before the sheet is encoded, as the painter lives until the end of the
    // test.
    painter.end();
    EXPECT_EQ(ZxingBarcodeRecognizer().recognizeBarcodes(encoded(sheet)),
        (QStringList { QStringLiteral("https://example.org/left"),
            QStringLiteral("https://example.org/right"), QStringLiteral("第三 third") }));
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(ZxingBarcodeRecognizer().recognizeBarcodes(encoded(blank)).isEmpty());
}

TEST(ZxingBarcodeRecognizer, RowsFormWhenBottomEdgesLieWithinOneHundredth)
{
    using Found = ZxingBarcodeRecognizer::Found;
    // The y values 0.500 and 0.505 differ by 0.005, less than a hundredth, so both are in one row
    // and x decides: 0.1 comes before 0.6.
    QList<Found> sameRow { { QStringLiteral("right"), QRectF(0.6, 0.500, 0.2, 0.2) },
        { QStringLiteral("left"), QRectF(0.1, 0.505, 0.2, 0.2) } };
    ZxingBarcodeRecognizer::sortInReadingOrder(sameRow);
    EXPECT_EQ(sameRow[0].text, QStringLiteral("left"));
    // Here the difference is 0.02, so these are two rows. The larger y is higher up and comes
    // first, although it lies further right.
    QList<Found> higherFirst { { QStringLiteral("left"), QRectF(0.1, 0.50, 0.2, 0.2) },
        { QStringLiteral("higher"), QRectF(0.6, 0.52, 0.2, 0.2) } };
    ZxingBarcodeRecognizer::sortInReadingOrder(higherFirst);
    EXPECT_EQ(higherFirst[0].text, QStringLiteral("higher"));
}

} // namespace
} // namespace quorvel
