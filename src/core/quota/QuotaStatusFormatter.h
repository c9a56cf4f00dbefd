#pragma once

#include "core/quota/QuotaSignal.h"

#include <QList>

namespace quorvel::QuotaStatusFormatter {

// A reading older than this shows the time it was taken.
inline constexpr qint64 stalenessThresholdSeconds = 1800;

// One line for all readings, joined with "  ·  "; empty when none has a text.
QString statusLine(const QList<QuotaSignal>& signalList, const QDateTime& now);
// 100 minus the used percentage clamped to 0…100 and rounded (halves away from zero).
std::optional<int> remainingPercent(double usedPercent);
// 999, 2k, 2.3M.
QString tokenLabel(std::int64_t tokens);
// "HH:mm" in the local time zone.
QString timeText(const QDateTime& time);

} // namespace quorvel::QuotaStatusFormatter
