/*
 * Converts between dates and seconds counted from a fixed reference date, by way of whole
 * milliseconds.
 */
#include "core/foundation/ReferenceDateCodec.h"

#include <cmath>

namespace quorvel {

const QDateTime& ReferenceDateCodec::referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

double ReferenceDateCodec::toSeconds(const QDateTime& date)
{
    return double(referenceDate().msecsTo(date)) / 1000.0;
}

std::optional<QDateTime> ReferenceDateCodec::fromSeconds(double seconds)
{
    // Negated so that NaN, for which the comparison is false, is refused too.
    if (!(std::fabs(seconds) <= largestSeconds))
        return std::nullopt;
    return referenceDate().addMSecs(qint64(std::llround(seconds * 1000.0)));
}

} // namespace quorvel
