/*
 * Names the tools and grades a used percentage, testing the higher threshold first: 85 is
 * critical, 84.9 caution, 59.9 comfortable.
 */
#include "core/quota/QuotaSignal.h"

namespace quorvel {

QString displayName(QuotaProvider provider)
{
    return provider == QuotaProvider::codexCLI ? QStringLiteral("Codex") : QStringLiteral("Claude");
}

QuotaLevel quotaLevel(double usedPercent)
{
    if (usedPercent >= 85)
        return QuotaLevel::critical;
    if (usedPercent >= 60)
        return QuotaLevel::caution;
    return QuotaLevel::comfortable; // also NaN
}

} // namespace quorvel
