#pragma once

#include <QtGlobal>

#include <algorithm>

namespace quorvel {

// What the badge counts: items already expired and items due within the threshold.
struct ExpiryAttentionSummary {
    qint64 expiredCount = 0;
    qint64 dueSoonCount = 0;

    ExpiryAttentionSummary() = default;
    ExpiryAttentionSummary(qint64 expired, qint64 dueSoon)
        : expiredCount(std::max<qint64>(expired, 0))
        , dueSoonCount(std::max<qint64>(dueSoon, 0))
    {
    }

    qint64 totalCount() const { return expiredCount + dueSoonCount; }
    friend bool operator==(const ExpiryAttentionSummary&, const ExpiryAttentionSummary&) = default;
};

} // namespace quorvel
