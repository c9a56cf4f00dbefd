#pragma once

#include "core/expiry/TrackedExpiry.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

namespace quorvel {

// What the recurring items cost per year, per currency; currencies are never converted.
namespace ExpirySpend {

using YearlyTotals = QMap<QString, double>;

// 12, 4, 2 or 1; nothing for a one-time item.
std::optional<double> cyclesPerYear(ExpiryCycle cycle);
// Upper-cased; an absent or empty code and "RMB" are "CNY".
QString normalizedCurrency(const std::optional<QString>& currency);
// Items with an amount and a recurring cycle, muted ones included.
YearlyTotals annualizedByCurrency(const QList<TrackedExpiry>& items);
// CNY first, then the other codes in character order.
QList<std::pair<QString, double>> orderedCurrencies(const YearlyTotals& totals);

} // namespace ExpirySpend
} // namespace quorvel
