/*
 * Turns quota signals into ring values and the one caption that goes with them. Both functions
 * pass over a signal without a display percentage, so the caption names a tool that has a ring.
 * The rings keep the order of the signals.
 */
#include "core/quota/QuotaRingPresentation.h"

#include "core/l10n/L10n.h"

#include <algorithm>
#include <cmath>

namespace quorvel::QuotaRingPresentation {
namespace {

// The used share is rounded before the subtraction: 62.5 used becomes 63 and leaves 37. Above 100
// the result stays 0.
int percentLeft(double usedPercent)
{
    return std::max(0, 100 - int(std::lround(usedPercent)));
}

QString windowCaption(const QuotaSignal& signal)
{
    if (signal.provider == QuotaProvider::codexCLI)
        return L10n::tr(L10nKey::quotaWeekShort);
    if (!signal.windowMinutes)
        return {};
    // The division drops the remainder: 300 minutes give 5h, 90 give 1h, while 45 stay 45m.
    const std::int64_t minutes = *signal.windowMinutes;
    return minutes < 60 ? QString::number(minutes) + QLatin1Char('m')
                        : QString::number(minutes / 60) + QLatin1Char('h');
}

} // namespace

QList<QuotaRing> rings(const QList<QuotaSignal>& signalList)
{
    QList<QuotaRing> result;
    for (const QuotaSignal& signal : signalList) {
        const std::optional<double> used = signal.displayUsedPercent();
        // Skips the whole signal, so Claude's week gets no ring while its short window is unknown.
        if (!used)
            continue;
        result.append({ percentLeft(*used), windowCaption(signal), true });
        if (signal.provider == QuotaProvider::claudeCode && signal.weeklyUsedPercent)
            result.append(
                { percentLeft(*signal.weeklyUsedPercent), L10n::tr(L10nKey::quotaWeekShort), false });
    }
    return result;
}

QString caption(const QList<QuotaSignal>& signalList)
{
    for (const QuotaSignal& signal : signalList) {
        if (!signal.displayUsedPercent())
            continue;
        QString text = signal.provider == QuotaProvider::claudeCode ? QStringLiteral("Claude")
                                                                    : QStringLiteral("Codex");
        if (signal.provenance == QuotaSignalProvenance::cached)
            text += QStringLiteral(" · ") + L10n::tr(L10nKey::quotaCachedShort);
        return text;
    }
    return {};
}

} // namespace quorvel::QuotaRingPresentation
