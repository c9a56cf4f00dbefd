/*
 * Checks what the parser reads out of subscription mails: name, category, dates, price and billing
 * cycle. Tables of short texts test one group of fields at a time, then whole mails are compared
 * as complete drafts. The parser takes today's date and the calendar as arguments, so the fixed
 * `asOf` decides which dates are past or ahead. Most cases use a detector that finds nothing, so
 * that the results come from the parser's own rules; dates without a year are tested with a real
 * one.
 */
#include "core/expiry/ExpiryEmailParser.h"
#include "ExpiryTestSupport.h"
#include "core/expiry/MonthDayDateDetector.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::expirytest;

namespace {

// Shared by day() and parse(), so expected and parsed dates are midnights of the same time zone.
const ExpiryCalendar calendar = berlin();
// Today, for every date case here, is 13 December 2026.
const QDateTime asOf = berlinTime(2026, 12, 13, 15);
const NullDateDetector noDetector;

// Dates in a draft are the start of their day, so expected values must be built the same way to
// compare equal.
QDateTime day(int year, int month, int dayOfMonth)
{
    return calendar.startOfDay(QDate(year, month, dayOfMonth));
}

ParsedExpiryDraft parse(const QString& text)
{
    return ExpiryEmailParser::parse(text, asOf, calendar, noDetector);
}

} // namespace

TEST(ExpiryEmailParser, NamesAndCategories)
{
    struct Case {
        QString text;
        std::optional<QString> name;
        std::optional<ExpiryCategory> category;
    };
    // Several rows come in pairs. A name of 21 letters is accepted inside 【】 but not as a plain
    // line. 阿里云盘 must not be taken for the shorter 阿里云, which would also change the category from
    // cloudStorage to server. 【通知】 is a label and not a sender, so the name is found further on.
    const Case cases[] = {
        { u""_qs, std::nullopt, std::nullopt },
        { u"hello world"_qs, std::nullopt, std::nullopt },
        { u"Lorem ipsum"_qs, u"Lorem ipsum"_qs, std::nullopt },
        { u"【腾讯视频】您的会员即将到期"_qs, u"腾讯视频"_qs, ExpiryCategory::streaming },
        { u"【通知】Netflix 会员续费"_qs, u"Netflix"_qs, ExpiryCategory::streaming },
        { u"域名 example.com 即将到期"_qs, u"example.com"_qs, ExpiryCategory::domain },
        { u"Domain: My-Site.Example.org expires"_qs, u"My-Site.Example.org"_qs, ExpiryCategory::domain },
        { u"Your GitHub subscription renews soon"_qs, u"GitHub"_qs, ExpiryCategory::membership },
        { u"【尊敬的用户】"_qs, std::nullopt, std::nullopt },
        { u"【ABCDEFGHIJKLMNOPQRSTU】"_qs, u"ABCDEFGHIJKLMNOPQRSTU"_qs, std::nullopt },
        { u"ABCDEFGHIJKLMNOPQRSTU"_qs, std::nullopt, std::nullopt },
        { u"阿里云盘 会员"_qs, u"阿里云盘"_qs, ExpiryCategory::cloudStorage },
        { u"阿里云 ECS 实例"_qs, u"阿里云"_qs, ExpiryCategory::server },
        { u"您的大会员即将到期"_qs, u"哔哩哔哩"_qs, ExpiryCategory::streaming },
        { u"感谢您订阅QQ音乐会员。"_qs, u"QQ音乐"_qs, ExpiryCategory::membership },
        { u"Thank you for subscribing to Acme Cloud Backup.\nTotal"_qs, u"Acme Cloud Backup"_qs,
            std::nullopt },
        { u"The boss said hi"_qs, u"boss said hi"_qs, ExpiryCategory::cloudStorage },
        { u"\n\n  尊敬的张三 \n"_qs, u"张三"_qs, std::nullopt },
    };
    for (const Case& c : cases) {
        const ParsedExpiryDraft draft = parse(c.text);
        EXPECT_EQ(draft.name, c.name) << c.text.toStdString();
        EXPECT_EQ(draft.category, c.category) << c.text.toStdString();
    }
    EXPECT_TRUE(parse(u""_qs).isEmpty());
    // Comparing the whole draft also proves that no other field was filled.
    EXPECT_EQ(parse(u"Lorem ipsum"_qs), (ParsedExpiryDraft { .name = u"Lorem ipsum"_qs }));
}

TEST(ExpiryEmailParser, ExpiryAndStartDates)
{
    // With several expiry dates, the nearest one ahead of `asOf` wins: of 2027-03-01 and
    // 2027-02-01 it is February, whatever their order. A date ahead beats an expired one. When all
    // have passed, the latest is taken, as with 2025-06-01 over 2025-03-01.
    struct Case {
        QString text;
        std::optional<QDateTime> expiry;
        // A purchase date that is still ahead of `asOf` gives no start, as in the row with
        // 2027-02-01, and neither does one later than the expiry found, as with 2025-06-01 after
        // 2025-03-01.
        std::optional<QDateTime> start;
    };
    // Without an expiry date, the cycle is added to the known date until the result is ahead:
    // 2025-01-05 paid yearly passes 2026-01-05, which is over, and gives 2027-01-05; 2026-01-20
    // paid monthly gives 2026-12-20. A mail's Date header is no candidate. Month 13 and day 0 are
    // refused, while 31 April runs over to 1 May.
    const Case cases[] = {
        { u"没有日期"_qs, std::nullopt, std::nullopt },
        { u"到期日：2030-05-01"_qs, day(2030, 5, 1), std::nullopt },
        { u"expired on 2025-03-01 ........ renews on 2027-03-01"_qs, day(2027, 3, 1), std::nullopt },
        { u"expires 2027-03-01 ........... expires 2027-02-01"_qs, day(2027, 2, 1), std::nullopt },
        { u"expired 2025-03-01 ........... expired 2025-06-01 年付"_qs, day(2025, 6, 1), std::nullopt },
        { u"购买日期 2025-01-05，年付"_qs, day(2027, 1, 5), day(2025, 1, 5) },
        { u"购买日期 2027-02-01，月付"_qs, day(2027, 3, 1), std::nullopt },
        { u"购买 2025-01-05 到期 2026-01-05"_qs, day(2026, 1, 5), std::nullopt },
        { u"expired 2025-03-01 ............ purchased 2025-06-01"_qs, day(2025, 3, 1), std::nullopt },
        { u"expired 2025-03-01 ............ purchased 2025-01-10"_qs, day(2025, 3, 1), day(2025, 1, 10) },
        { u"on 2027-01-20 ............ and 2028-01-01"_qs, day(2027, 1, 20), std::nullopt },
        { u"on 2026-01-20, monthly"_qs, day(2026, 12, 20), std::nullopt },
        { u"Date: Mon, 5 Jan 2026 10:00\nHello"_qs, std::nullopt, std::nullopt },
        { u"Date: Mon, 5 Jan 2026 10:00\nRenews 5 Jan 2027"_qs, day(2027, 1, 5), std::nullopt },
        { u"到期 2025-13-01 或 2025-01-00"_qs, std::nullopt, std::nullopt },
        { u"到期 2027/1/5"_qs, day(2027, 1, 5), std::nullopt },
        { u"到期 2027.01.05"_qs, day(2027, 1, 5), std::nullopt },
        { u"到期 2027年3月5日"_qs, day(2027, 3, 5), std::nullopt },
        { u"到期 2027-04-31"_qs, day(2027, 5, 1), std::nullopt },
        { u"Valid until Sep. 12, 2030"_qs, day(2030, 9, 12), std::nullopt },
        { u"12 September 2030"_qs, day(2030, 9, 12), std::nullopt },
        { u"due March 5"_qs, std::nullopt, std::nullopt },
        { u"到期 ٢٠٢٧-٠١-٠٥"_qs, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        const ParsedExpiryDraft draft = parse(c.text);
        EXPECT_EQ(draft.date, c.expiry) << c.text.toStdString();
        EXPECT_EQ(draft.startDate, c.start) << c.text.toStdString();
    }
    // A start date alone does not make a draft worth offering: isEmpty() still holds although the
    // field is set.
    const ParsedExpiryDraft startOnly = parse(u"购买日期 2025-01-05"_qs);
    EXPECT_EQ(startOnly, (ParsedExpiryDraft { .startDate = day(2025, 1, 5) }));
    EXPECT_TRUE(startOnly.isEmpty());
}

TEST(ExpiryEmailParser, AmountsCurrenciesAndCycles)
{
    struct Case {
        QString text;
        // Compared exactly, so the parsed number must be the same double as the literal.
        std::optional<double> amount;
        // A currency code or word outranks a symbol: ¥1000 JPY is yen, and GBP 59.88 is taken over
        // the earlier £4.99. Between symbols the order in the text does not decide, as $9.99 or
        // ¥68 gives 68 CNY.
        std::optional<QString> currency;
        // Can be found without a price. Counted months map to the named cycles, 12 to yearly, 6 to
        // halfYearly and 3 to quarterly. "semi-annual" must be recognised before the "annual"
        // inside it.
        std::optional<ExpiryCycle> cycle;
    };
    // Commas are dropped from numbers, so 1,299.00 becomes 1299 and 12,50 becomes 1250. The slash
    // form of a cycle has to follow the price directly: "/yr" counts, "/ yr" does not.
    const Case cases[] = {
        { u"nothing here"_qs, std::nullopt, std::nullopt, std::nullopt },
        { u"¥68/月"_qs, 68, u"CNY"_qs, ExpiryCycle::monthly },
        { u"$9.99 per month"_qs, 9.99, u"USD"_qs, ExpiryCycle::monthly },
        { u"US$1,299.00/yr"_qs, 1299, u"USD"_qs, ExpiryCycle::yearly },
        { u"US$1,299.00 / yr"_qs, 1299, u"USD"_qs, std::nullopt },
        { u"1000日元"_qs, 1000, u"JPY"_qs, std::nullopt },
        { u"5000 元"_qs, 5000, u"CNY"_qs, std::nullopt },
        { u"HKD 88"_qs, 88, u"HKD"_qs, std::nullopt },
        { u"usd 10 or 100 EUR"_qs, std::nullopt, std::nullopt, std::nullopt },
        { u"RMB 100 元"_qs, 100, u"CNY"_qs, std::nullopt },
        { u"€12,50"_qs, 1250, u"EUR"_qs, std::nullopt },
        { u"$9.99 or ¥68"_qs, 68, u"CNY"_qs, std::nullopt },
        { u"HK$88"_qs, 88, u"HKD"_qs, std::nullopt },
        { u"¥1000 JPY"_qs, 1000, u"JPY"_qs, std::nullopt },
        { u"£4.99 then GBP 59.88 yearly"_qs, 59.88, u"GBP"_qs, ExpiryCycle::yearly },
        { u"12 months"_qs, std::nullopt, std::nullopt, ExpiryCycle::yearly },
        { u"6 months"_qs, std::nullopt, std::nullopt, ExpiryCycle::halfYearly },
        { u"3 months"_qs, std::nullopt, std::nullopt, ExpiryCycle::quarterly },
        { u"年度会员"_qs, std::nullopt, std::nullopt, ExpiryCycle::yearly },
        { u"semi-annual plan"_qs, std::nullopt, std::nullopt, ExpiryCycle::halfYearly },
        { u"年费 或 每月"_qs, std::nullopt, std::nullopt, ExpiryCycle::yearly },
    };
    for (const Case& c : cases) {
        const ParsedExpiryDraft draft = parse(c.text);
        EXPECT_EQ(draft.amount, c.amount) << c.text.toStdString();
        EXPECT_EQ(draft.currency, c.currency) << c.text.toStdString();
        EXPECT_EQ(draft.cycle, c.cycle) << c.text.toStdString();
    }
}

TEST(ExpiryEmailParser, MailFixturesGiveWholeDrafts)
{
    struct Case {
        const char* name;
        QString mail;
        // Fields not named here are expected to be empty, so anything the parser finds in addition
        // fails the case.
        ParsedExpiryDraft expected;
    };
    // Each mail holds something to mislead the parser. The first three carry a sending date, a
    // header date or two languages for one fact, and the last a quoted Sent line that must not
    // become the start or the expiry. In the receipt, 8 December 2026 is the start because of
    // "Purchased on", while the next billing date one year later is the expiry.
    const Case cases[] = {
        { "Chinese renewal reminder",
            u"【爱奇艺】会员到期提醒\n"
            "尊敬的用户：\n"
            "您的爱奇艺黄金VIP会员将于2027年01月08日到期，续费价格 ¥25/月。\n"
            "发送时间：2026年12月12日\n"_qs,
            { .name = u"爱奇艺"_qs,
                .date = day(2027, 1, 8),
                .cycle = ExpiryCycle::monthly,
                .amount = 25,
                .currency = u"CNY"_qs,
                .category = ExpiryCategory::streaming } },
        { "English receipt",
            u"From: billing@example.net\n"
            "Date: Tue, 8 Dec 2026 09:12:00 +0000\n"
            "Subject: Your receipt\n\n"
            "Receipt from Acme Notes\n"
            "Purchased on Dec 8, 2026. Plan: Pro annual, $47.88 per year.\n"
            "Next billing date: December 8, 2027.\n"_qs,
            { .name = u"Acme Notes"_qs,
                .date = day(2027, 12, 8),
                .cycle = ExpiryCycle::yearly,
                .amount = 47.88,
                .currency = u"USD"_qs,
                .category = ExpiryCategory::membership,
                .startDate = day(2026, 12, 8) } },
        { "mixed domain notice",
            u"域名续费提醒 / Domain renewal\n"
            "域名: shop-example.cn\n"
            "Expiry date 2027-02-14, 续费 RMB 69/年\n"_qs,
            { .name = u"shop-example.cn"_qs,
                .date = day(2027, 2, 14),
                .cycle = ExpiryCycle::yearly,
                .amount = 69,
                .currency = u"CNY"_qs,
                .category = ExpiryCategory::domain } },
        { "English server invoice with quoted header",
            u"> Sent: 2026-11-01\n"
            "Invoice from Vultr\n"
            "Your VPS renews on 2027-01-01 for $6.00 per month.\n"_qs,
            { .name = u"Vultr"_qs,
                .date = day(2027, 1, 1),
                .cycle = ExpiryCycle::monthly,
                .amount = 6,
                .currency = u"USD"_qs,
                .category = ExpiryCategory::server } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.mail), c.expected) << c.name;
}

TEST(ExpiryEmailParser, MonthAndDayWithoutYearComeOnlyFromTheDetector)
{
    // The detector's today is the same day as `asOf`; with two different days, the year it picks
    // could disagree with the parser's.
    const MonthDayDateDetector detector([] { return QDate(2026, 12, 13); });
    const auto expiry
        = [&](const QString& text) { return ExpiryEmailParser::parse(text, asOf, calendar, detector).date; };
    // 5 March 2026 has passed by 13 December, so the next one is meant.
    EXPECT_EQ(expiry(u"Payment due March 5"_qs), day(2027, 3, 5));
    EXPECT_EQ(expiry(u"renews on the 2nd of Jan"_qs), day(2027, 1, 2));
    // 20 December is still ahead, so the year stays 2026.
    EXPECT_EQ(expiry(u"会员将于12月20日到期"_qs), day(2026, 12, 20));
    // A date written with its year is preferred, even though the detected 5 March 2027 would come
    // sooner.
    EXPECT_EQ(expiry(u"due March 5, or 到期 2030-01-01"_qs), day(2030, 1, 1));
    // A bare number beside a time of day is not enough for a date.
    EXPECT_EQ(expiry(u"due 13 at 10:30"_qs), std::nullopt);
    EXPECT_EQ(expiry(u"Payment due March 5"_qs.repeated(1)),
        ExpiryEmailParser::parse(u"Payment due March 5"_qs, asOf, calendar, detector).date);
    // The same text without a working detector gives no date: the parser does not guess a year by
    // itself.
    EXPECT_EQ(parse(u"Payment due March 5"_qs).date, std::nullopt);
}

TEST(ExpiryEmailParser, DatesStayWithinTheYearsTheStoreCanWrite)
{
    struct Case {
        QString text;
        std::optional<QDateTime> date;
    };
    // A year added to 9999-12-01 would land in 10000, so the date is left out instead of being cut
    // to the limit. From 9998-12-01 the sum is 9999-12-01, which still fits.
    const Case cases[] = {
        // A year's plan bought in the store's last year would end past it.
        { u"Order date: 9999-12-01 / Plan: annual"_qs, std::nullopt },
        { u"Expiry date 9999-12-31"_qs, day(9999, 12, 31) },
        { u"Order date: 9998-12-01 / Plan: annual"_qs, day(9999, 12, 1) },
    };
    for (const Case& c : cases) {
        const ParsedExpiryDraft draft = parse(c.text);
        EXPECT_EQ(draft.date, c.date) << c.text.toStdString();
        // Both fields are checked, as either could carry a date that cannot be stored; a missing
        // one passes.
        for (const std::optional<QDateTime>& date : { draft.date, draft.startDate })
            EXPECT_TRUE(!date || ExpiryCalendar::isStorable(*date)) << c.text.toStdString();
    }
}
