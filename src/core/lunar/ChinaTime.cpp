/*
 * Builds the fixed-offset zone once, on first use, and shares it.
 */
#include "core/lunar/ChinaTime.h"

namespace quorvel {

const QTimeZone& ChinaTime::zone()
{
    static const QTimeZone china(offsetSeconds);
    return china;
}

} // namespace quorvel
