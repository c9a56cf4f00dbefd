#include "core/clipboard/ClipboardTextPreviewPolicy.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(ClipboardTextPreviewPolicy, LongTextsAndAnyLineBreakGetAPreview)
{
    const QString e = QStringLiteral("e\u0301"); // one character, two code units
    const struct {
        QString text;
        bool preview;
    } cases[] = {
        { QString(80, QLatin1Char('a')), false },
        { QString(81, QLatin1Char('a')), true },
        { e.repeated(80), false },
        { e.repeated(81), true },
        { QStringLiteral("a\nb"), true },
        { QStringLiteral("a\r\nb"), true },
        { QStringLiteral("a\u2028b"), true },
        { QStringLiteral("a\u0085b"), true },
        { QStringLiteral("a\tb"), false },
        { QString(), false },
    };
    for (const auto& item : cases)
        EXPECT_EQ(ClipboardTextPreviewPolicy::shouldPreview(item.text), item.preview)
            << item.text.toStdString();
}

TEST(ClipboardTextPreviewPolicy, BoundedCutsWholeCharactersAndMarksTheCut)
{
    EXPECT_EQ(ClipboardTextPreviewPolicy::bounded(QString(25000, QLatin1Char('x')), 20000),
        QString(20000, QLatin1Char('x')) + QStringLiteral("\n…"));
    EXPECT_EQ(ClipboardTextPreviewPolicy::bounded(QStringLiteral("abc"), 3), QStringLiteral("abc"));
    EXPECT_EQ(ClipboardTextPreviewPolicy::bounded(QStringLiteral("abc"), 0), QString());
    const QString e = QStringLiteral("e\u0301");
    EXPECT_EQ(ClipboardTextPreviewPolicy::bounded(e.repeated(3), 2), e.repeated(2) + QStringLiteral("\n…"));
    EXPECT_EQ(ClipboardTextPreviewPolicy::bounded(QStringLiteral("a\r\nb"), 3), QStringLiteral("a\r\nb"));
}
