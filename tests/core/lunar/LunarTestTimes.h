/*
 * Builds QDateTime values for the lunar tests, on China's clock through ChineseLunar::timeZone()
 * or in UTC, with noon as the default hour in China.
 */
#pragma once

#include "core/lunar/ChineseLunar.h"

#include <QDateTime>
#include <QTimeZone>

namespace quorvel::lunartest {

inline QDateTime chinaTime(QDate day, int hour = 12, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute), ChineseLunar::timeZone());
}

inline QDateTime chinaMidnight(QDate day)
{
    return chinaTime(day, 0);
}

inline QDateTime utcTime(QDate day, int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute), QTimeZone::utc());
}

} // namespace quorvel::lunartest
