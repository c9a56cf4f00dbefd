/*
 * Turns raw JSON limit windows into one quota signal. fromJson() validates a single window under
 * member names chosen by the caller, and codexSignal() then decides which of two windows is the
 * short one and which the weekly one.
 */
#include "core/quota/CodexLimitWindow.h"

#include "core/quota/QuotaJson.h"

#include <QJsonObject>

#include <cmath>

namespace quorvel {

std::optional<CodexLimitWindow> CodexLimitWindow::fromJson(const QJsonValue& value, QLatin1StringView usedKey,
    QLatin1StringView minutesKey, QLatin1StringView resetsKey)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject window = value.toObject();
    const std::optional<double> used = QuotaJson::doubleValue(window.value(usedKey));
    // Only the percentage is mandatory: a missing length or reset time leaves that field empty and
    // the window still counts.
    if (!used || !std::isfinite(*used) || *used < 0 || *used > 100)
        return std::nullopt;
    return CodexLimitWindow {
        *used,
        QuotaJson::boundedIntegerValue(window.value(minutesKey)),
        QuotaJson::epochSeconds(window.value(resetsKey)),
    };
}

std::optional<QuotaSignal> codexSignal(const std::optional<CodexLimitWindow>& primary,
    const std::optional<CodexLimitWindow>& secondary, const std::optional<QDateTime>& sampledAt,
    UnsizedSecondaryWindow unsizedSecondary)
{
    if (!primary && !secondary)
        return std::nullopt;
    // Length decides, not position, so a weekly primary is recognised too. The last branch is
    // reached only when neither window is known to be weekly.
    const CodexLimitWindow* weekly = nullptr;
    if (primary && primary->isWeekly())
        weekly = &*primary;
    else if (secondary && secondary->isWeekly())
        weekly = &*secondary;
    else if (unsizedSecondary == UnsizedSecondaryWindow::weekly && primary && secondary
        && !secondary->windowMinutes)
        weekly = &*secondary;

    // A window without a length is not weekly, so it can serve as the short one. With a 300-minute
    // primary at 40 and a 10080-minute secondary at 70, the signal gets usedPercent 40 and
    // weeklyUsedPercent 70.
    const CodexLimitWindow* shortWindow = nullptr;
    if (primary && !primary->isWeekly())
        shortWindow = &*primary;
    else if (secondary && !secondary->isWeekly())
        shortWindow = &*secondary;

    QuotaSignal signal;
    signal.provider = QuotaProvider::codexCLI;
    if (shortWindow) {
        signal.usedPercent = shortWindow->usedPercent;
        signal.windowMinutes = shortWindow->windowMinutes;
        signal.resetsAt = shortWindow->resetsAt;
    } else if (weekly) {
        signal.resetsAt = weekly->resetsAt;
    }
    if (weekly)
        signal.weeklyUsedPercent = weekly->usedPercent;
    signal.sampledAt = sampledAt;
    signal.provenance = QuotaSignalProvenance::live;
    return signal;
}

} // namespace quorvel
