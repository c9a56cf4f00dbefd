/*
 * Pins down how prices of tracked expiries are shown, read and added up. Symbols, amount texts and
 * typed prices are checked as tables of input and expected result. Yearly totals come from a list
 * of items that is first summed by currency and then put in display order. Payment history is
 * counted from a start day up to a given moment in the Berlin calendar. The tests share no state
 * and pass in dates themselves, so the results do not depend on the day they run.
 */
#include "core/expiry/ExpiryMoney.h"
#include "ExpiryTestSupport.h"
#include "core/expiry/ExpiryHistory.h"
#include "core/expiry/ExpirySpend.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::expirytest;

TEST(ExpiryMoney, SymbolsAndFormatting)
{
    // Case is ignored but spaces are not: " usd" matches no symbol and comes back in upper case
    // with a space behind it, as unknown codes like AUD do. A missing code and an empty one both
    // give no symbol.
    const std::pair<std::optional<QString>, QString> symbols[] = {
        { u"usd"_qs, u"$"_qs },
        { u"rmb"_qs, u"¥"_qs },
        { u"JPY"_qs, u"¥"_qs },
        { u"HKD"_qs, u"HK$"_qs },
        { u"AUD"_qs, u"AUD "_qs },
        { u" usd"_qs, u" USD "_qs },
        { std::nullopt, u""_qs },
        { u""_qs, u""_qs },
    };
    for (const auto& [code, symbol] : symbols)
        EXPECT_EQ(ExpiryMoney::symbol(code), symbol) << code.value_or(u"(none)"_qs).toStdString();

    // Thousands are grouped, decimals stop at two and trailing zeros are dropped. 0.125 is exact
    // in binary, so 0.13 shows that a half rounds away from zero. A minus sign goes behind the
    // symbol.
    const std::tuple<double, std::optional<QString>, QString> formats[] = {
        { 1234.5, u"USD"_qs, u"$1,234.5"_qs },
        { 12, u"EUR"_qs, u"€12"_qs },
        { 0.125, u"GBP"_qs, u"£0.13"_qs },
        { 99.994, std::nullopt, u"99.99"_qs },
        { 10, u"aud"_qs, u"AUD 10"_qs },
        { -0.125, u"CNY"_qs, u"¥-0.13"_qs },
        { 1234567.891, u"CNY"_qs, u"¥1,234,567.89"_qs },
    };
    for (const auto& [amount, currency, text] : formats)
        EXPECT_EQ(ExpiryMoney::format(amount, currency), text) << amount;
}

TEST(ExpiryMoney, ParsesOnlyPositivePlainAmounts)
{
    // A currency sign before the number and text after it are tolerated, but letters before it, a
    // range or a second decimal point make the text unreadable. Zero counts as no amount.
    const std::pair<QString, std::optional<double>> cases[] = {
        { u"¥1,299.00"_qs, 1299 },
        { u"  9.9 \n"_qs, 9.9 },
        { u"68元/月"_qs, 68 },
        { u"-5"_qs, std::nullopt },
        { u"5-10"_qs, std::nullopt },
        { u"USD 5"_qs, std::nullopt },
        { u"0"_qs, std::nullopt },
        { u"0.00"_qs, std::nullopt },
        { u"1.2.3"_qs, std::nullopt },
        { u"免费"_qs, std::nullopt },
        { u""_qs, std::nullopt },
    };
    for (const auto& [text, amount] : cases)
        EXPECT_EQ(ExpiryMoney::parseAmount(text), amount) << text.toStdString();
}

TEST(ExpirySpend, YearlyTotalsPerCurrencyCnyFirst)
{
    const QDateTime someDay = berlinTime(2026, 1, 1);
    auto priced = [&](ExpiryCycle cycle, std::optional<double> amount, std::optional<QString> currency) {
        TrackedExpiry tracked = item(u"x"_qs, cycle, someDay);
        tracked.amount = amount;
        tracked.currency = currency;
        return tracked;
    };
    // Muting silences reminders but does not take the cost out of the totals, hence EUR 1.
    TrackedExpiry muted = priced(ExpiryCycle::yearly, 1, u"EUR"_qs);
    muted.notificationsMuted = true;
    // CNY is 10 × 12 + 100 + 3 × 2 = 226: "rmb" is folded into CNY, and an item without a currency
    // counts as CNY. The one-time item and the one without an amount add nothing. USD is 5 × 4 =
    // 20.
    const QList<TrackedExpiry> items = {
        priced(ExpiryCycle::monthly, 10, u"CNY"_qs),
        priced(ExpiryCycle::yearly, 100, u"rmb"_qs),
        priced(ExpiryCycle::quarterly, 5, u"USD"_qs),
        priced(ExpiryCycle::oneTime, 50, u"CNY"_qs),
        priced(ExpiryCycle::monthly, std::nullopt, u"CNY"_qs),
        priced(ExpiryCycle::halfYearly, 3, std::nullopt),
        muted,
    };
    const ExpirySpend::YearlyTotals totals = ExpirySpend::annualizedByCurrency(items);
    EXPECT_EQ(
        totals, (ExpirySpend::YearlyTotals { { u"CNY"_qs, 226 }, { u"USD"_qs, 20 }, { u"EUR"_qs, 1 } }));
    // EUR with 1 comes before USD with 20, so behind CNY the larger total does not go first.
    const QList<std::pair<QString, double>> ordered = ExpirySpend::orderedCurrencies(totals);
    EXPECT_EQ(ordered,
        (QList<std::pair<QString, double>> { { u"CNY"_qs, 226 }, { u"EUR"_qs, 1 }, { u"USD"_qs, 20 } }));
    EXPECT_TRUE(ExpirySpend::orderedCurrencies({}).isEmpty());
    EXPECT_EQ(ExpirySpend::cyclesPerYear(ExpiryCycle::oneTime), std::nullopt);
}

TEST(ExpiryHistory, CountsPaymentsFromTheStartDay)
{
    const ExpiryCalendar calendar = berlin();
    struct Case {
        const char* name;
        QDateTime start;
        ExpiryCycle cycle;
        QDateTime asOf;
        qint64 payments;
    };
    // The start day itself is the first payment. Days are compared, not times: 23:00 on the 15th
    // to 01:00 on the 15th two months later still gives 3. A start on the 31st pays on 30 April,
    // the last day of that month. From 1400 there are over 7,500 months, so the cap of 6000
    // applies.
    const Case cases[] = {
        { "31st through short months", berlinTime(2025, 1, 31), ExpiryCycle::monthly, berlinTime(2025, 4, 30),
            4 },
        { "day before the third", berlinTime(2025, 1, 15), ExpiryCycle::monthly, berlinTime(2025, 3, 14), 2 },
        { "on the third", berlinTime(2025, 1, 15, 23), ExpiryCycle::monthly, berlinTime(2025, 3, 15, 1), 3 },
        { "starts tomorrow", berlinTime(2026, 12, 15), ExpiryCycle::monthly, berlinTime(2026, 12, 14), 0 },
        { "one-time today", berlinTime(2026, 12, 14, 20), ExpiryCycle::oneTime, berlinTime(2026, 12, 14, 8),
            1 },
        { "capped", berlinTime(1400, 1, 1), ExpiryCycle::monthly, berlinTime(2026, 12, 14), 6000 },
        { "yearly from a leap day", berlinTime(2024, 2, 29), ExpiryCycle::yearly, berlinTime(2028, 2, 29),
            5 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpiryHistory::paymentsToDate(c.start, c.cycle, c.asOf, calendar), c.payments) << c.name;

    // The count runs from the start date, not the due date: 13 October, 13 November and 13
    // December make 3.
    TrackedExpiry paid = item(u"p"_qs, ExpiryCycle::monthly, berlinTime(2027, 1, 1));
    paid.amount = 9.9;
    paid.currency = u"usd"_qs;
    paid.startDate = berlinTime(2026, 10, 13);
    const std::optional<ExpiryHistory::Cumulative> history
        = ExpiryHistory::cumulative(paid, berlinTime(2026, 12, 14), calendar);
    ASSERT_TRUE(history);
    EXPECT_EQ(history->payments, 3);
    EXPECT_DOUBLE_EQ(history->total, 9.9 * 3);
    EXPECT_EQ(history->currency, u"usd"_qs);
    // Without an amount there is no history at all, rather than a total of zero.
    paid.amount.reset();
    EXPECT_EQ(ExpiryHistory::cumulative(paid, berlinTime(2026, 12, 14), calendar), std::nullopt);
}
