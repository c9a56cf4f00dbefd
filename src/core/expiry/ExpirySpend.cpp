/*
 * Adds up yearly costs under normalized currency codes and then lists them for display.
 * annualizedByCurrency combines cyclesPerYear and normalizedCurrency; orderedCurrencies takes its
 * result.
 */
#include "core/expiry/ExpirySpend.h"

namespace quorvel::ExpirySpend {

std::optional<double> cyclesPerYear(ExpiryCycle cycle)
{
    switch (cycle) {
    case ExpiryCycle::oneTime:
        return std::nullopt;
    case ExpiryCycle::monthly:
        return 12;
    case ExpiryCycle::quarterly:
        return 4;
    case ExpiryCycle::halfYearly:
        return 2;
    case ExpiryCycle::yearly:
        return 1;
    }
    return std::nullopt;
}

QString normalizedCurrency(const std::optional<QString>& currency)
{
    // Upper-casing comes before the comparison, so "rmb" is also counted as CNY.
    const QString code = currency.value_or(QString()).toUpper();
    if (code.isEmpty() || code == u"RMB")
        return QStringLiteral("CNY");
    return code;
}

YearlyTotals annualizedByCurrency(const QList<TrackedExpiry>& items)
{
    YearlyTotals totals;
    for (const TrackedExpiry& item : items) {
        const std::optional<double> perYear = cyclesPerYear(item.cycle);
        if (!item.amount || !perYear)
            continue;
        // A new key starts at 0. An amount of 30 monthly and one of 100 yearly, both without a
        // currency, give 30 * 12 + 100 * 1 = 460 under CNY.
        totals[normalizedCurrency(item.currency)] += *item.amount * *perYear;
    }
    return totals;
}

QList<std::pair<QString, double>> orderedCurrencies(const YearlyTotals& totals)
{
    // QMap already orders its keys by character code; only CNY moves to the front.
    QList<std::pair<QString, double>> ordered;
    const QString yuan = QStringLiteral("CNY");
    if (const auto found = totals.constFind(yuan); found != totals.constEnd())
        ordered.append({ yuan, found.value() });
    for (auto entry = totals.constBegin(); entry != totals.constEnd(); ++entry) {
        if (entry.key() != yuan)
            ordered.append({ entry.key(), entry.value() });
    }
    return ordered;
}

} // namespace quorvel::ExpirySpend
