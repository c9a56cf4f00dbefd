/*
 * Checks the short text a receipt shows: runs of spaces, line breaks and the wide CJK space fold
 * into one space, the ends are trimmed, and text over the limit is cut and gets three dots.
 */
#include "core/execution/ActionReceiptFormatter.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(ActionReceiptFormatterTest, PreviewFoldsLinesAndCutsAtCharacters)
{
    // Sixty characters meet the limit exactly and stay whole; a 61st is replaced by three dots. A
    // limit of 0 means no cutting, so the same 61 come back untouched.
    const QString sixty = QStringLiteral("x").repeated(60);
    const struct {
        QString text;
        int limit;
        QString expected;
    } rows[] = {
        { QStringLiteral("one\r\ntwo\rthree    four\n"), 60, QStringLiteral("one two three four") },
        { sixty + u'y', 60, sixty + QStringLiteral("...") },
        { sixty, 60, sixty },
        { sixty + u'y', 0, sixty + u'y' },
        { QStringLiteral("  \n\t "), 60, QString() },
        // Characters, not code units: a flag and a combined letter each count once.
        { QStringLiteral("🇨🇳e\u0301abc"), 3, QStringLiteral("🇨🇳e\u0301a...") },
        { QStringLiteral("中文\u3000翻译"), 4, QStringLiteral("中文 翻...") },
    };
    for (const auto& row : rows)
        EXPECT_EQ(ActionReceiptFormatter::preview(row.text, row.limit), row.expected)
            << row.text.toStdString();
}

TEST(ActionReceiptFormatterTest, ReceiptsCarryThePreviewOrTheTrimmedColour)
{
    EXPECT_EQ(
        ActionReceiptFormatter::recognizedTextReceipt(QStringLiteral("a\nb")).message, QStringLiteral("a b"));
    EXPECT_EQ(ActionReceiptFormatter::colorReceipt(QStringLiteral(" #A1B2C3\n")).message,
        QStringLiteral("#A1B2C3"));
}
