#pragma once

#include "core/quota/QuotaSignal.h"

#include <QList>

#include <optional>

namespace quorvel {

// The coding-agent tool's weekly quota as the statistics tile shows it.
namespace CodexWeeklyQuotaRefresh {

// The share of the week still available, 0…1, from the first Codex reading among `signalList`;
// nothing when that reading has no weekly figure or there is none. Later Codex readings are not
// looked at.
std::optional<double> apply(const QList<QuotaSignal>& signalList);

} // namespace CodexWeeklyQuotaRefresh

} // namespace quorvel
