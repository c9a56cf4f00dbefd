/*
 * Checks that images are accepted or refused by the size their header claims, before pixels are
 * decoded. Two helpers take a genuine 2 by 2 image and overwrite its size fields, so a tiny file
 * can claim billions of pixels. The forged bytes then go through the processor, the TIFF
 * conversion and the file inspection.
 */
#include "ClipboardTestSupport.h"

#include "core/clipboard/ClipboardImageLimits.h"
#include "core/clipboard/ClipboardImageProcessor.h"

#include <QtEndian>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Computes the CRC-32 that PNG puts after each chunk, one bit at a time. A forged header needs a
// matching value, or it could be refused for its checksum instead of its size.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // Zero minus the low bit is a mask of all ones when the bit is set and zero otherwise, so
        // the polynomial is mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small real PNG whose header claims another size: what a hostile or broken copy may offer.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = encodedImage(2, 2, "png");
    // Signature (8), chunk length (4), "IHDR" (4), then width and height.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    // The checksum covers the chunk type (4 bytes) and the header data (13), 17 bytes from offset
    // 12, and is stored right behind them at 12 + 17 = 29.
    qToBigEndian(crc32(png.mid(12, 17)), png.data() + 29);
    return png;
}

// A small real TIFF whose directory claims another size (a decompression bomb's header).
QByteArray tiffClaiming(quint32 width, quint32 height)
{
    QByteArray tiff = encodedImage(2, 2, "tiff");
    // Bytes 4 to 7 hold the offset of the first directory: a 2-byte entry count, then 12-byte
    // entries. Reading them this way relies on the encoder writing little-endian.
    const quint32 directory = qFromLittleEndian<quint32>(tiff.constData() + 4);
    const quint16 count = qFromLittleEndian<quint16>(tiff.constData() + directory);
    for (quint16 i = 0; i < count; ++i) {
        char* entry = tiff.data() + directory + 2 + 12 * i;
        const quint16 tag = qFromLittleEndian<quint16>(entry);
        if (tag != 256 && tag != 257)
            continue;
        // The field type is changed as well, because a 16-bit SHORT ends at 65535 and could not
        // hold 100000.
        qToLittleEndian<quint16>(4, entry + 2); // LONG
        qToLittleEndian<quint32>(tag == 256 ? width : height, entry + 8);
    }
    return tiff;
}

} // namespace

TEST(ClipboardImageProcessor, SizesAreCheckedFromTheHeaderBeforeAnyDecoding)
{
    struct Case {
        quint32 width;
        quint32 height;
        bool accepted;
    };
    // A side may be at most 32768 and the area at most 8192 * 4096 = 33554432 pixels, which 32768
    // * 1024 also equals. One more row, 8192 * 4097, is over, and 32769 by 1 fails on its side
    // alone.
    const Case cases[] = {
        { 32768, 1024, true },
        { 32769, 1, false },
        { 8192, 4096, true },
        { 8192, 4097, false },
        { 0, 10, false },
        { 10000, 10000, false },
        { 1, 1, true },
    };
    const ClipboardImageProcessor processor = ClipboardImageProcessor::live();
    for (const Case& c : cases) {
        // The pixel data still describes 2 by 2 pixels, so accepting 32768 by 1024 shows that
        // process() goes by the header.
        const QByteArray png = pngClaiming(c.width, c.height);
        const std::optional<ClipboardProcessedImage> processed
            = processor.process(png, ClipboardImageFormat::png);
        EXPECT_EQ(processed.has_value(), c.accepted) << c.width << "x" << c.height;
        if (processed) {
            EXPECT_EQ(processed->width, c.width);
            EXPECT_EQ(processed->height, c.height);
            EXPECT_EQ(processed->sha256.size(), 64);
            EXPECT_EQ(processed->relativePath(), "clipboard-history-assets/" + processed->sha256 + ".png");
        }
    }
}

TEST(ClipboardImageProcessor, BombsAndGarbageAreRefused)
{
    const ClipboardImageProcessor processor = ClipboardImageProcessor::live();
    EXPECT_FALSE(processor.process(tiffClaiming(100000, 100000), ClipboardImageFormat::tiff));
    // Each side is within 32768 here, so the refusal has to come from the area of 400 million
    // pixels.
    EXPECT_FALSE(processor.process(tiffClaiming(20000, 20000), ClipboardImageFormat::tiff));
    EXPECT_TRUE(processor.process(tiffClaiming(2, 2), ClipboardImageFormat::tiff));
    EXPECT_FALSE(processor.process("", ClipboardImageFormat::png));
    EXPECT_FALSE(processor.process("not an image", ClipboardImageFormat::png));
    EXPECT_FALSE(
        processor.process(encodedImage(4, 4, "tiff"), ClipboardImageFormat::png)); // labelled wrongly
    EXPECT_FALSE(ClipboardImageProcessor::convertedToTiff(pngClaiming(10000, 10000)));

    // The preview loader and copy-back refuse the same files before reading their pixels.
    QTemporaryDir dir;
    writeFile(dir.filePath("bomb.tiff"), tiffClaiming(100000, 100000));
    EXPECT_FALSE(ClipboardImageLimits::inspectFile(dir.filePath("bomb.tiff"), 1 << 20));
}
