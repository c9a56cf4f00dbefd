#pragma once

#include "core/quota/QuotaLogFiles.h"
#include "core/quota/QuotaSignal.h"

#include <QJsonObject>

namespace quorvel::CodexQuotaReader {

inline constexpr int fileLimit = 100;
inline constexpr qint64 tailBytes = 262144;

// The newest rate-limit record of the tool's session logs below `sessionsRoot`. The three newest
// files are always consulted and the latest reading among them wins; when none has one, older
// files are tried one at a time until one does. Log text is never logged or kept.
std::optional<QuotaSignal> latestSignal(
    const QString& sessionsRoot, const QuotaLogFiles::TailReader& tailReader = QuotaLogFiles::tailLines);

// One log line holding "rate_limits" for the tool's own limit ("limit_id" "codex").
std::optional<QuotaSignal> parseRateLimitLine(const QString& line);
// The "rate_limits" object of `value` or of objects nested up to five levels below it.
std::optional<QJsonObject> findRateLimits(const QJsonValue& value, int depth = 0);

} // namespace quorvel::CodexQuotaReader
