/*
 * Converts the weekly used percentage of the first Codex signal into a remaining share: 70 used
 * gives 0.3, and a figure above 100 is clamped to 0.
 */
#include "core/quota/CodexWeeklyQuotaRefresh.h"

#include <algorithm>

namespace quorvel::CodexWeeklyQuotaRefresh {

std::optional<double> apply(const QList<QuotaSignal>& signalList)
{
    const auto codex = std::find_if(signalList.begin(), signalList.end(),
        [](const QuotaSignal& signal) { return signal.provider == QuotaProvider::codexCLI; });
    if (codex == signalList.end() || !codex->weeklyUsedPercent)
        return std::nullopt;
    return std::clamp((100 - *codex->weeklyUsedPercent) / 100, 0.0, 1.0);
}

} // namespace quorvel::CodexWeeklyQuotaRefresh
