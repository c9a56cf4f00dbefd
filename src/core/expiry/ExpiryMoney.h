#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// Amounts as the dashboard shows them and as the form reads them.
namespace ExpiryMoney {

// "¥" for CNY, RMB and JPY, "$", "€", "£", "HK$"; any other code upper-cased with a trailing
// space; empty for no code. Letter case of the code does not matter; spaces do.
QString symbol(const std::optional<QString>& currency);

// en_US grouping, 0 to 2 fraction digits, ties away from zero: "£0.13" for 0.125 GBP.
QString format(double amount, const std::optional<QString>& currency);

// A positive amount typed by the user, with currency signs, grouping and CJK text ignored.
// Nothing for a negative or range ("-"), a Latin letter, no digits, zero, or a malformed number.
std::optional<double> parseAmount(const QString& text);

} // namespace ExpiryMoney
} // namespace quorvel
