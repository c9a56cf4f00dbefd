/*
 * Builds the one-line quota text. Each signal is worded by signalText, then gets its sampling time
 * if stale and a mark if cached, and the pieces are joined in signal order. A signal without a
 * text leaves no gap or separator.
 */
#include "core/quota/QuotaStatusFormatter.h"

#include "core/l10n/L10n.h"

#include <QStringList>

#include <cmath>

namespace quorvel::QuotaStatusFormatter {

namespace {

// Codex depends on its weekly percentage alone and yields nothing without it. Claude falls back
// from the short window's percentage to the token count and then to its bare name, so only a
// percentage that is not finite leaves it out.
std::optional<QString> signalText(const QuotaSignal& signal)
{
    const QString name = displayName(signal.provider);
    if (signal.provider == QuotaProvider::codexCLI) {
        if (!signal.weeklyUsedPercent)
            return std::nullopt;
        const std::optional<int> remaining = remainingPercent(*signal.weeklyUsedPercent);
        if (!remaining)
            return std::nullopt;
        return L10n::tr(L10nKey::quotaWeeklyWindowFormat, name, *remaining);
    }
    if (signal.usedPercent) {
        const std::optional<int> remaining = remainingPercent(*signal.usedPercent);
        if (!remaining)
            return std::nullopt;
        return L10n::tr(L10nKey::quotaLeftWindowFormat, name, *remaining);
    }
    if (signal.tokensInWindow)
        return L10n::tr(L10nKey::quotaTokensWindowFormat, name, tokenLabel(*signal.tokensInWindow));
    return name;
}

} // namespace

std::optional<int> remainingPercent(double usedPercent)
{
    // Must come before the conversion to int, which is undefined for NaN. For a finite value, 37.5
    // used rounds to 38 and leaves 62.
    if (!std::isfinite(usedPercent))
        return std::nullopt;
    return 100 - int(std::round(std::clamp(usedPercent, 0.0, 100.0)));
}

QString tokenLabel(std::int64_t tokens)
{
    if (tokens <= 999)
        return QString::number(tokens);
    // Rounds to the nearest thousand, so 1500 becomes 2k and 1499 becomes 1k.
    if (tokens <= 999999)
        return QString::number(std::llround(double(tokens) / 1000.0)) + u'k';
    return QString::asprintf("%.1fM", double(tokens) / 1000000.0);
}

QString timeText(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("HH:mm"));
}

QString statusLine(const QList<QuotaSignal>& signalList, const QDateTime& now)
{
    QStringList texts;
    for (const QuotaSignal& signal : signalList) {
        std::optional<QString> text = signalText(signal);
        if (!text)
            continue;
        // A reading exactly 1800 seconds old still shows no time, nor does one stamped later than
        // now.
        if (signal.sampledAt && signal.sampledAt->secsTo(now) > stalenessThresholdSeconds)
            *text += QStringLiteral(" (") + timeText(*signal.sampledAt) + u')';
        if (signal.provenance == QuotaSignalProvenance::cached)
            *text += QStringLiteral(" \u00B7 ") + L10n::tr(L10nKey::quotaCachedShort);
        texts.append(*text);
    }
    return texts.join(QStringLiteral("  \u00B7  "));
}

} // namespace quorvel::QuotaStatusFormatter
