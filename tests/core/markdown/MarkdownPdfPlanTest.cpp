/*
 * Checks the two decisions made before a PDF export: whether the document is small enough, and how
 * its page is cut into parts to print. The size test builds a text of exactly the permitted number
 * of bytes and then adds one more. The splitting test looks at the blocks in each part, and each
 * part must be a complete page with the same head.
 */
#include "core/markdown/MarkdownPdfPlan.h"
#include "core/l10n/L10n.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

TEST(MarkdownPdfPlan, PrintsADocumentOfExactlyTheLimitAndRefusesOneByteMoreNamingTheLimit)
{
    constexpr qsizetype limit = MarkdownPdfPlan::maximumDocumentBytes;
    // Chinese takes three bytes a character in UTF-8: the limit counts bytes, not characters.
    const QString chinese(limit / 3 - 1, QChar(0x6587));
    // The Chinese text stops 3 to 5 bytes short of the limit, whatever the limit's remainder by
    // three, and one-byte letters fill the gap exactly.
    const QString atLimit = chinese + QString(limit - chinese.toUtf8().size(), u'a');
    ASSERT_EQ(atLimit.toUtf8().size(), limit);
    EXPECT_EQ(MarkdownPdfPlan::refusal(atLimit), std::nullopt);

    const std::optional<QString> refused = MarkdownPdfPlan::refusal(atLimit + u'a');
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, QStringLiteral("Documents over 2 MB cannot be exported to PDF."));
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    EXPECT_EQ(MarkdownPdfPlan::refusal(atLimit + u'a'), QStringLiteral("超过 2 MB 的文档无法导出为 PDF。"));
    L10n::setCurrent(ResolvedAppLanguage::english);
}

QString blocksOf(const QString& page)
{
    const qsizetype start = page.indexOf(u"<body>") + 6;
    return page.mid(start, page.lastIndexOf(u"</body>") - start);
}

TEST(MarkdownPdfPlan, SplitsThePageIntoWholeBlocksUnderTheHeadCuttingBeforeHeadings)
{
    const MarkdownRenderer::DocumentParts page { QStringLiteral("<!DOCTYPE html><html><head></head><body>"),
        { "<h2>A</h2>", "<p>aaaaaaaaaaaa</p>", "<p>bbbbbbbbbbbb</p>", "<h2>B</h2>", "<p>cccc</p>",
            "<p>" + QString(100, u'd') + "</p>", "<p>e</p>" } };
    // The first three blocks take 10, 19 and 19 characters. The block of d's takes 107, over the
    // limit of 60 by itself, and is kept whole rather than cut.
    const QStringList parts = MarkdownPdfPlan::parts(page, 60);
    QStringList blocks;
    for (const QString& part : parts) {
        EXPECT_TRUE(part.startsWith(page.head) && part.endsWith(u"</body></html>")) << part.toStdString();
        blocks.append(blocksOf(part));
    }
    // The first part ends before the heading near its end; the long block goes alone.
    EXPECT_EQ(blocks,
        (QStringList { "<h2>A</h2>\n<p>aaaaaaaaaaaa</p>\n<p>bbbbbbbbbbbb</p>", "<h2>B</h2>\n<p>cccc</p>",
            "<p>" + QString(100, u'd') + "</p>", "<p>e</p>" }));
    EXPECT_EQ(MarkdownPdfPlan::parts(page, 100000), QStringList { page.html() });
    // A page without blocks still gives one part, not an empty list.
    EXPECT_EQ(MarkdownPdfPlan::parts({ page.head, {} }), QStringList { page.head + "</body></html>" });
}

} // namespace
