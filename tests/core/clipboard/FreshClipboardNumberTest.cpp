#include "core/clipboard/FreshClipboardNumber.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

ClipboardEntry copied(
    const QString& content, int secondsAgo, ClipboardItemKind kind = ClipboardItemKind::text)
{
    return { QStringLiteral("id"), kind, content, content, false, now.addSecs(-secondsAgo), std::nullopt };
}

} // namespace

TEST(FreshClipboardNumber, ReadsTheWholeTextWithoutSeparators)
{
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        { "42", 42 },
        { " 1,234.5\n", 1234.5 },
        { "1，000", 1000 },
        { "-3e2", -300 },
        { "+7", 7 },
        { "12 apples", std::nullopt },
        { "", std::nullopt },
        { "1.2.3", std::nullopt },
        { "nan", std::nullopt },
        { "inf", std::nullopt },
        { "1e999", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FreshClipboardNumber::parse(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST(FreshClipboardNumber, OffersOnlyAFreshCopyOfTheClipboardsOwnText)
{
    const auto clipboard = [](const char* text) {
        return [text]() -> std::optional<QString> { return QString::fromUtf8(text); };
    };
    const std::optional<QDateTime> noCopyBack;
    EXPECT_EQ(FreshClipboardNumber::offered(clipboard("12"), { copied("12", 5) }, noCopyBack, now), 12);
    // Recorded 30 s ago or more, another text recorded, or an image: stale.
    EXPECT_EQ(
        FreshClipboardNumber::offered(clipboard("12"), { copied("12", 30) }, noCopyBack, now), std::nullopt);
    EXPECT_EQ(
        FreshClipboardNumber::offered(clipboard("12"), { copied("13", 1) }, noCopyBack, now), std::nullopt);
    EXPECT_EQ(FreshClipboardNumber::offered(
                  clipboard("12"), { copied("12", 1, ClipboardItemKind::image) }, noCopyBack, now),
        std::nullopt);
    // The history compares the text as copied, before separators are dropped.
    EXPECT_EQ(FreshClipboardNumber::offered(clipboard("1,200"), { copied("1200", 1) }, noCopyBack, now),
        std::nullopt);
    // A copy-back from the history makes whatever is on the clipboard fresh.
    EXPECT_EQ(FreshClipboardNumber::offered(clipboard("8"), {}, now.addSecs(-10), now), 8);
    EXPECT_EQ(FreshClipboardNumber::offered(clipboard("8"), {}, now.addSecs(-31), now), std::nullopt);
    // More than 64 characters is no number, even a fresh one.
    const QString longNumber = QString(65, u'1');
    EXPECT_EQ(FreshClipboardNumber::offered(
                  [&] { return std::optional(longNumber); }, { copied(longNumber, 1) }, noCopyBack, now),
        std::nullopt);
}

TEST(FreshClipboardNumber, NeverAsksTheClipboardWhenNoNumberWasCopiedRecently)
{
    int asked = 0;
    const auto clipboard = [&]() -> std::optional<QString> {
        ++asked;
        return QStringLiteral("5");
    };
    EXPECT_EQ(
        FreshClipboardNumber::offered(clipboard, { copied("5", 60) }, now.addSecs(-45), now), std::nullopt);
    // A recent copy that is no number cannot be offered whatever the clipboard holds.
    EXPECT_EQ(
        FreshClipboardNumber::offered(clipboard, { copied("five", 1) }, std::nullopt, now), std::nullopt);
    EXPECT_EQ(asked, 0);
}
