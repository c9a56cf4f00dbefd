/*
 * Renders an instant as month, day, Chinese weekday and lunar day, all taken in the same time zone
 * so that the parts agree on the day.
 */
#include "core/shell/MenuBarDate.h"

#include "core/lunar/ChineseLunar.h"

namespace quorvel {

QString MenuBarDate::label(const QDateTime& instant, const QTimeZone& timeZone)
{
    static const QString weekdaySymbols[] = {
        QStringLiteral("日"),
        QStringLiteral("一"),
        QStringLiteral("二"),
        QStringLiteral("三"),
        QStringLiteral("四"),
        QStringLiteral("五"),
        QStringLiteral("六"),
    };
    const QDate day = instant.toTimeZone(timeZone).date();
    // Qt counts Monday as 1 and Sunday as 7; the table starts on Sunday.
    const QString weekday = day.isValid() ? weekdaySymbols[day.dayOfWeek() % 7] : weekdaySymbols[0];
    const std::optional<LunarDate> lunar = ChineseLunar::date(instant, timeZone);
    // An invalid instant still gives text, "0/0 周日", and a missing lunar date leaves nothing after
    // the dot.
    return QStringLiteral("%1/%2 周%3 · %4")
        .arg(day.isValid() ? day.month() : 0)
        .arg(day.isValid() ? day.day() : 0)
        .arg(weekday, lunar ? lunar->monthDay() : QString());
}

} // namespace quorvel
