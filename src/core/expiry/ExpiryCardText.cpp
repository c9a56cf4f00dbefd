#include "core/expiry/ExpiryCardText.h"

#include "core/expiry/ExpiryHistory.h"
#include "core/expiry/ExpiryMoney.h"
#include "core/expiry/ExpirySpend.h"
#include "core/l10n/L10n.h"

namespace quorvel::ExpiryCardText {

QString categoryLabel(ExpiryCategory category)
{
    switch (category) {
    case ExpiryCategory::membership:
        return L10n::tr(L10nKey::expiryCategoryMembership);
    case ExpiryCategory::streaming:
        return L10n::tr(L10nKey::expiryCategoryStreaming);
    case ExpiryCategory::cloudStorage:
        return L10n::tr(L10nKey::expiryCategoryCloudStorage);
    case ExpiryCategory::domain:
        return L10n::tr(L10nKey::expiryCategoryDomain);
    case ExpiryCategory::server:
        return L10n::tr(L10nKey::expiryCategoryServer);
    case ExpiryCategory::document:
        return L10n::tr(L10nKey::expiryCategoryDocument);
    case ExpiryCategory::warranty:
        return L10n::tr(L10nKey::expiryCategoryWarranty);
    case ExpiryCategory::other:
        return L10n::tr(L10nKey::expiryCategoryOther);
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
        return L10n::tr(L10nKey::expiryCycleOneTime);
    case ExpiryCycle::monthly:
        return L10n::tr(L10nKey::expiryCycleMonthly);
    case ExpiryCycle::quarterly:
        return L10n::tr(L10nKey::expiryCycleQuarterly);
    case ExpiryCycle::halfYearly:
        return L10n::tr(L10nKey::expiryCycleHalfYearly);
    case ExpiryCycle::yearly:
        return L10n::tr(L10nKey::expiryCycleYearly);
    }
    return {};
}

std::optional<QString> priceCaption(const TrackedExpiry& item)
{
    if (!item.amount)
        return std::nullopt;
    const QString money = ExpiryMoney::format(*item.amount, ExpirySpend::normalizedCurrency(item.currency));
    if (item.cycle == ExpiryCycle::oneTime)
        return money;
    return L10n::tr(L10nKey::expiryPerCycleFormat, money, cycleLabel(item.cycle));
}

QString countdown(qint64 daysRemaining)
{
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
    return L10n::tr(L10nKey::expiryHistoryFormat, paid->payments,
        ExpiryMoney::format(paid->total, ExpirySpend::normalizedCurrency(paid->currency)));
}

} // namespace quorvel::ExpiryCardText
