/*
 * Builds the display strings for a tracked item: fixed words and icon names looked up by enum
 * value, and sentences filled with money, day counts and payment totals. The enum labels are
 * literals that skip L10n, while the sentences take their wording from L10n templates;
 * priceCaption puts a cycle label into one of them. The optional results are empty when the needed
 * data is absent, so a caller can tell a missing line from an empty text.
 */
#include "core/expiry/ExpiryCardText.h"

#include "core/expiry/ExpiryHistory.h"
#include "core/expiry/ExpiryMoney.h"
#include "core/expiry/ExpirySpend.h"
#include "core/l10n/L10n.h"

namespace quorvel::ExpiryCardText {

QString categoryLabel(ExpiryCategory category)
{
    // With no default case, a compiler that warns about switches can point out a category added
    // without a label; a value outside the enum ends in the null string below.
    switch (category) {
    case ExpiryCategory::membership:
        return QStringLiteral("会员");
    case ExpiryCategory::streaming:
        return QStringLiteral("流媒体");
    case ExpiryCategory::cloudStorage:
        return QStringLiteral("网盘");
    case ExpiryCategory::domain:
        return QStringLiteral("域名");
    case ExpiryCategory::server:
        return QStringLiteral("服务器");
    case ExpiryCategory::document:
        return QStringLiteral("证件");
    case ExpiryCategory::warranty:
        return QStringLiteral("保修");
    case ExpiryCategory::other:
        return QStringLiteral("其他");
    }
    return {};
}

QString categorySymbol(ExpiryCategory category)
{
    switch (category) {
    case ExpiryCategory::membership:
        return QStringLiteral("crown");
    case ExpiryCategory::streaming:
        return QStringLiteral("play.tv");
    case ExpiryCategory::cloudStorage:
        return QStringLiteral("icloud");
    case ExpiryCategory::domain:
        return QStringLiteral("globe");
    case ExpiryCategory::server:
        return QStringLiteral("server.rack");
    case ExpiryCategory::document:
        return QStringLiteral("person.text.rectangle");
    case ExpiryCategory::warranty:
        return QStringLiteral("wrench.and.screwdriver");
    case ExpiryCategory::other:
        return QStringLiteral("tag");
    }
    return {};
}

QString cycleLabel(ExpiryCycle cycle)
{
    switch (cycle) {
    case ExpiryCycle::oneTime:
        return QStringLiteral("一次性");
    case ExpiryCycle::monthly:
        return QStringLiteral("月");
    case ExpiryCycle::quarterly:
        return QStringLiteral("季");
    case ExpiryCycle::halfYearly:
        return QStringLiteral("半年");
    case ExpiryCycle::yearly:
        return QStringLiteral("年");
    }
    return {};
}

std::optional<QString> priceCaption(const TrackedExpiry& item)
{
    if (!item.amount)
        return std::nullopt;
    const QString money = ExpiryMoney::format(*item.amount, ExpirySpend::normalizedCurrency(item.currency));
    // The label of oneTime is no unit of time, so such an item returns before the per-cycle
    // template.
    if (item.cycle == ExpiryCycle::oneTime)
        return money;
    return L10n::tr(L10nKey::expiryPerCycleFormat, money, cycleLabel(item.cycle));
}

QString countdown(qint64 daysRemaining)
{
    // Zero is not negative, so the expiry day itself takes the days-left text; -3 goes into the
    // expired text as 3.
    if (daysRemaining < 0)
        return L10n::tr(L10nKey::expiryExpiredFormat, -daysRemaining);
    return L10n::tr(L10nKey::expiryDaysLeftFormat, daysRemaining);
}

std::optional<QString> history(
    const TrackedExpiry& item, const QDateTime& asOf, const ExpiryCalendar& calendar)
{
    const std::optional<ExpiryHistory::Cumulative> paid = ExpiryHistory::cumulative(item, asOf, calendar);
    if (!paid)
        return std::nullopt;
    // The currency is read from the same result as the total, not from the item, so the two belong
    // together.
    return L10n::tr(L10nKey::expiryHistoryFormat, paid->payments,
        ExpiryMoney::format(paid->total, ExpirySpend::normalizedCurrency(paid->currency)));
}

} // namespace quorvel::ExpiryCardText
