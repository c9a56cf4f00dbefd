#pragma once

#include "core/actions/EnumCases.h"

#include <QtGlobal>

namespace quorvel {

// How close an item's day is; computed, never stored.
enum class ExpiryUrgency { expired, critical, soon, ok };

template <> struct EnumCases<ExpiryUrgency> {
    static constexpr std::array<EnumCase<ExpiryUrgency>, 4> cases { {
        { ExpiryUrgency::expired, "expired" },
        { ExpiryUrgency::critical, "critical" },
        { ExpiryUrgency::soon, "soon" },
        { ExpiryUrgency::ok, "ok" },
    } };
};

namespace ExpiryUrgencies {
// Below 0 expired, 0 to 7 critical, 8 to 30 soon, 31 and more ok.
constexpr ExpiryUrgency from(qint64 daysRemaining)
{
    if (daysRemaining < 0)
        return ExpiryUrgency::expired;
    if (daysRemaining <= 7)
        return ExpiryUrgency::critical;
    if (daysRemaining <= 30)
        return ExpiryUrgency::soon;
    return ExpiryUrgency::ok;
}
} // namespace ExpiryUrgencies

} // namespace quorvel
