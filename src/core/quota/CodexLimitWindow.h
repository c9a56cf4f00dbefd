#pragma once

#include "core/quota/QuotaSignal.h"

#include <QJsonValue>

namespace quorvel {

// One limit window of a Codex rate-limit record, as both the session logs and the app-server
// report it (under different member names).
struct CodexLimitWindow {
    double usedPercent = 0; // finite, 0…100
    std::optional<std::int64_t> windowMinutes;
    std::optional<QDateTime> resetsAt;

    // Nothing unless `value` is an object whose used percentage is a finite 0…100.
    static std::optional<CodexLimitWindow> fromJson(const QJsonValue& value, QLatin1StringView usedKey,
        QLatin1StringView minutesKey, QLatin1StringView resetsKey);

    // Seven days or more.
    bool isWeekly() const { return windowMinutes && *windowMinutes > 10079; }

    friend bool operator==(const CodexLimitWindow&, const CodexLimitWindow&) = default;
};

enum class UnsizedSecondaryWindow {
    ignored,
    weekly, // the session logs: a secondary without a length next to a short primary is weekly
};

// The signal of a primary and a secondary window; nothing when both are absent.
std::optional<QuotaSignal> codexSignal(const std::optional<CodexLimitWindow>& primary,
    const std::optional<CodexLimitWindow>& secondary, const std::optional<QDateTime>& sampledAt,
    UnsizedSecondaryWindow unsizedSecondary);

} // namespace quorvel
