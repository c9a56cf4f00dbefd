#pragma once

#include "core/expiry/TrackedExpiry.h"

#include <QString>

#include <optional>

namespace quorvel {

// The texts of an item's card and form that do not depend on any widget, in the current language.
namespace ExpiryCardText {

// The category labels and cycle units are Chinese in both languages: "会员", "域名", …
QString categoryLabel(ExpiryCategory category);
// The symbol name of the category's icon.
QString categorySymbol(ExpiryCategory category);
// "月", "季", "半年", "年"; "一次性" names the one-time cycle in the form.
QString cycleLabel(ExpiryCycle cycle);

// The money per cycle ("¥25/月"), the money alone for a one-time item; nothing without amount.
std::optional<QString> priceCaption(const TrackedExpiry& item);
// "12 days left", "0 days left" on the day itself, "expired 3 days ago".
QString countdown(qint64 daysRemaining);
// "3 periods · €29.7 so far"; nothing before the first payment or without amount or start.
std::optional<QString> history(
    const TrackedExpiry& item, const QDateTime& asOf, const ExpiryCalendar& calendar);

} // namespace ExpiryCardText
} // namespace quorvel
