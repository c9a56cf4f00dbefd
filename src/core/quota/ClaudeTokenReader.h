#pragma once

#include "core/quota/QuotaLogFiles.h"
#include "core/quota/QuotaSignal.h"

namespace quorvel::ClaudeTokenReader {

inline constexpr qint64 windowSeconds = 18000;
inline constexpr int fileLimit = 500;
inline constexpr qint64 tailBytes = 2097152;

struct UsageEntry {
    std::int64_t tokens = 0;
    QDateTime timestamp;
    std::optional<QString> id;
};

// The tokens the tool's project logs record for the five hours before `now`; a reading of 0
// without a time when the folder exists but holds nothing recent, nothing when it is missing.
std::optional<QuotaSignal> latestSignal(const QString& projectsRoot, const QDateTime& now,
    const QuotaLogFiles::TailReader& tailReader = QuotaLogFiles::tailLines);
std::optional<UsageEntry> parseUsageLine(const QString& line, const QDateTime& cutoff);

} // namespace quorvel::ClaudeTokenReader
