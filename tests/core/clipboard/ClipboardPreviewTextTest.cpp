/*
 * Checks the one-line previews built from clipboard text, file paths and images, and the byte
 * counts that image previews end with. Expected results sit in tables or direct comparisons. The
 * display language is shared state: tests that switch it to Chinese put English back at the end,
 * since the file-size table expects English words without setting a language.
 */
#include "core/clipboard/ClipboardPreviewText.h"
#include "core/clipboard/ByteCountText.h"
#include "core/l10n/L10n.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(ClipboardPreviewText, TextPreviewsCollapseSpacesAndCutAtEightyCharacters)
{
    struct Case {
        QString text;
        QString preview;
    };
    const QString eighty(80, QLatin1Char('x'));
    // A family emoji is one user-perceived character of several code points.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // Each family is five code points in eight UTF-16 units, so this string holds 640 QChars yet
    // counts as 80 characters and must stay uncut.
    QString eightyFamilies;
    for (int i = 0; i < 80; ++i)
        eightyFamilies += family;
    // Runs of spaces, tabs and newlines become one space and vanish at the ends; a carriage return
    // and a no-break space stay. The ellipsis comes after the eighty kept characters, not within
    // them.
    const Case cases[] = {
        { "a\tb\n\nc  d", "a b c d" },
        { "  x  ", "x" },
        { "a\rb", "a\rb" },
        { QString::fromUtf8("a\u00a0b"), QString::fromUtf8("a\u00a0b") },
        { eighty, eighty },
        { eighty + "y", eighty + QChar(0x2026) },
        { eightyFamilies, eightyFamilies },
        { eightyFamilies + family, eightyFamilies + QChar(0x2026) },
        { "   ", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipboardPreviewText::text(c.text), c.preview) << c.text.toStdString();

    // Ten MiB of spaces collapse to one.
    const QString huge = QString(10 * 1024 * 1024, QLatin1Char(' '));
    EXPECT_EQ(ClipboardPreviewText::text("head" + huge + "tail"), "head tail");
}

TEST(ClipboardPreviewText, FileAndImagePreviews)
{
    EXPECT_EQ(ClipboardPreviewText::fileURL("/home/u/Documents/Report.pdf"), "Report.pdf");
    EXPECT_EQ(ClipboardPreviewText::fileURL("/home/u/Documents/"), "Documents");

    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    const ClipboardImageAsset asset = ClipboardImageAsset::make("p", 1280, 720, 245000, "s", "public.png");
    EXPECT_EQ(ClipboardPreviewText::image(asset, ClipboardImageFormat::png),
        QString::fromUtf8("Image 1280x720 PNG \u00b7 245 KB"));
    // Same asset, still typed "public.png": the label follows the format argument.
    EXPECT_EQ(ClipboardPreviewText::image(asset, ClipboardImageFormat::tiff),
        QString::fromUtf8("Image 1280x720 TIFF \u00b7 245 KB"));
    // EXPECT failures don't end the test, so this reset still runs after one.
    L10n::setCurrent(ResolvedAppLanguage::english);
}

TEST(ClipboardPreviewText, ByteCountsReadAsFileSizes)
{
    struct Case {
        qint64 bytes;
        const char* text;
    };
    // Units are decimal, and rounding can move a count up a unit: 999500 is 999.5 KB, which would
    // round to 1000 KB and so reads 1 MB. MB shows up to one decimal, GB two.
    const Case cases[] = {
        { 0, "Zero KB" },
        { 1, "1 byte" },
        { 999, "999 bytes" },
        { 1000, "1 KB" },
        { 245000, "245 KB" },
        { 999499, "999 KB" },
        { 999500, "1 MB" },
        { 1'250'000, "1.3 MB" },
        { 52'428'800, "52.4 MB" },
        { 2'050'000'000, "2.05 GB" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteCountText::fileSize(c.bytes), QString(c.text)) << c.bytes;
}

TEST(ClipboardPreviewText, ByteCountWordsFollowTheLanguage)
{
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    // Only zero and the byte unit are translated; KB and MB stay.
    EXPECT_EQ(ByteCountText::fileSize(0), QString::fromUtf8("零 KB"));
    EXPECT_EQ(ByteCountText::fileSize(1), QString::fromUtf8("1 字节"));
    EXPECT_EQ(ByteCountText::fileSize(760), QString::fromUtf8("760 字节"));
    EXPECT_EQ(ByteCountText::fileSize(1'250'000), QStringLiteral("1.3 MB"));
    L10n::setCurrent(ResolvedAppLanguage::english);
}
