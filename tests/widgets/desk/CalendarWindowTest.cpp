/*
 * Checks the month grid, the summary text and the day cells of a calendar window whose clock is a
 * callback returning a fixed moment, so the expected texts do not depend on the day of the run.
 * Tests move the month or press a cell, then look cells up again by date, because the same day
 * sits at another index in another month.
 */
#include "app/desk/CalendarWindow.h"
#include "app/desk/CalendarDayCell.h"
#include "core/lunar/CalendarGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

QDateTime china(QDate day, int hour = 12)
{
    return QDateTime(day, QTime(hour, 0), CalendarGrid::timeZone());
}

void click(QWidget* widget)
{
    // A press without a release is enough, since the cell selects on the press.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

CalendarDayCell* cellOn(const CalendarWindow& window, QDate day)
{
    // Each cell's moment is converted to the calendar's own time zone before its day is taken; in
    // the machine's zone it could fall on a neighbouring day. A day outside the 42 shown cells
    // gives null.
    for (CalendarDayCell* cell : window.cells()) {
        if (cell->date().toTimeZone(CalendarGrid::timeZone()).date() == day)
            return cell;
    }
    return nullptr;
}

TEST(CalendarWindow, OpensOnTodayAndMovesAcrossYears)
{
    CalendarWindow window([] { return china(QDate(2025, 1, 29)); });
    EXPECT_EQ(window.monthTitle(), QStringLiteral("2025年1月"));
    EXPECT_EQ(window.summary(),
        QStringLiteral("乙巳年 正月初一（属蛇） · 春节\n下个节气 立春 2月3日 · 下个节日 清明 4月4日"));
    ASSERT_EQ(window.cells().size(), 42);
    CalendarDayCell* today = cellOn(window, QDate(2025, 1, 29));
    ASSERT_TRUE(today);
    EXPECT_TRUE(today->isTodayLook());
    EXPECT_FALSE(today->isSelectedLook());
    EXPECT_EQ(today->subtitleText(), QStringLiteral("春节"));

    window.shiftMonth(-1);
    EXPECT_EQ(window.monthTitle(), QStringLiteral("2024年12月"));
    // Thirteen months on from December 2024 is January 2026, so the shift has to carry over two
    // year ends.
    window.shiftMonth(13);
    EXPECT_EQ(window.monthTitle(), QStringLiteral("2026年1月"));
    window.goToToday();
    EXPECT_EQ(window.monthTitle(), QStringLiteral("2025年1月"));
}

TEST(CalendarWindow, ClickingAGreyDaySelectsItAndKeepsTheMonth)
{
    CalendarWindow window([] { return china(QDate(2026, 1, 10)); });
    CalendarDayCell* nextMonthDay = cellOn(window, QDate(2026, 2, 1));
    ASSERT_TRUE(nextMonthDay);
    click(nextMonthDay);
    EXPECT_EQ(window.monthTitle(), QStringLiteral("2026年1月"));
    EXPECT_TRUE(nextMonthDay->isSelectedLook());
    // The selection is the start of the day in the calendar's zone, although the clock stands at
    // noon.
    EXPECT_EQ(window.selectedDate(), QDateTime(QDate(2026, 2, 1), QTime(0, 0), CalendarGrid::timeZone()));

    // The selection stays while the month moves; its cell carries the border where it shows.
    click(cellOn(window, QDate(2026, 1, 31)));
    window.shiftMonth(1);
    CalendarDayCell* leading = cellOn(window, QDate(2026, 1, 31));
    ASSERT_TRUE(leading);
    // Weeks start on Monday: 1 February 2026 is a Sunday at index 6, so 31 January comes just
    // before it at 5.
    EXPECT_EQ(window.cells().indexOf(leading), 5);
    EXPECT_TRUE(leading->isSelectedLook());
    EXPECT_TRUE(window.summary().startsWith(QStringLiteral("乙巳年 腊月十三")));
}

TEST(CalendarWindow, HolidaysAreRedEvenOnASolarTerm)
{
    CalendarWindow window([] { return china(QDate(2025, 4, 1)); });
    CalendarDayCell* qingming = cellOn(window, QDate(2025, 4, 4));
    CalendarDayCell* guyu = cellOn(window, QDate(2025, 4, 20));
    ASSERT_TRUE(qingming && guyu);
    EXPECT_EQ(qingming->subtitleText(), QStringLiteral("清明"));
    EXPECT_EQ(guyu->subtitleText(), QStringLiteral("谷雨"));
    EXPECT_NE(qingming->subtitleColour(), guyu->subtitleColour());
    // Red must exceed one and a half times green: with green at 100, red has to be at least 151.
    EXPECT_GT(qingming->subtitleColour().red(), qingming->subtitleColour().green() * 3 / 2);
}

} // namespace
