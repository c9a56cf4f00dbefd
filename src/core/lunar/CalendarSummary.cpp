/*
 * Writes the text about a selected day, at most two lines of it. Each lookup returns an optional
 * and adds its part only when it has one, so separators fall just between parts that exist. Dates
 * in the second line go through monthDay(), which reads them in the grid's zone.
 */
#include "core/lunar/CalendarSummary.h"

#include "core/lunar/CalendarGrid.h"
#include "core/lunar/ChineseHolidays.h"
#include "core/lunar/ChineseLunar.h"
#include "core/lunar/SolarTerms.h"

#include <QStringList>

namespace quorvel {
namespace {

const QString separator = QStringLiteral(" · ");

} // namespace

QString CalendarSummary::monthTitle(int year, int month)
{
    return QString::number(year) + u'年' + QString::number(month) + u'月';
}

QString CalendarSummary::monthDay(const QDateTime& instant)
{
    const QDate day = instant.isValid() ? instant.toTimeZone(CalendarGrid::timeZone()).date() : QDate();
    // An invalid instant is written as 0月0日, since both numbers fall back to 0.
    const int month = day.isValid() ? day.month() : 0;
    const int dayOfMonth = day.isValid() ? day.day() : 0;
    return QString::number(month) + u'月' + QString::number(dayOfMonth) + u'日';
}

QString CalendarSummary::text(const QDateTime& selectedDay)
{
    QStringList first;
    if (const std::optional<LunarDate> lunar = ChineseLunar::date(selectedDay, ChineseLunar::timeZone()))
        first.append(lunar->full() + QStringLiteral("（属") + lunar->zodiac + QStringLiteral("）"));
    if (const std::optional<QString> term = SolarTerms::term(selectedDay))
        first.append(*term);
    if (const std::optional<QString> holiday = ChineseHolidays::holiday(selectedDay))
        first.append(*holiday);

    QStringList second;
    if (const std::optional<NamedDay> term = SolarTerms::nextTerm(selectedDay))
        second.append(QStringLiteral("下个节气 ") + term->name + u' ' + monthDay(term->date));
    if (const std::optional<NamedDay> holiday = ChineseHolidays::nextHoliday(selectedDay))
        second.append(QStringLiteral("下个节日 ") + holiday->name + u' ' + monthDay(holiday->date));

    QString summary = first.join(separator);
    // The line break depends on the second line alone: with an empty first line the text starts
    // with the break, and without a second line there is none.
    if (!second.isEmpty())
        summary += u'\n' + second.join(separator);
    return summary;
}

} // namespace quorvel
