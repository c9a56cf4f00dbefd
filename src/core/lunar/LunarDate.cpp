/*
 * Joins the stored names into display text, with 闰 put before the month only when it is a leap
 * month.
 */
#include "core/lunar/LunarDate.h"

namespace quorvel {

QString LunarDate::monthDay() const
{
    QString text;
    if (isLeapMonth)
        text += u'闰';
    text += monthName;
    text += dayName;
    return text;
}

QString LunarDate::full() const
{
    return sexagenaryYear + QStringLiteral("年 ") + monthDay();
}

} // namespace quorvel
