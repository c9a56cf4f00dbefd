/*
 * Renders both desk windows once per language and saves each picture under a name that carries the
 * language tag, so one language does not overwrite the other. The checks cover the calculator's
 * width and whether saving worked, not the pixels.
 */
#include "app/desk/CalculatorWindow.h"
#include "app/desk/CalendarWindow.h"
#include "core/l10n/L10n.h"
#include "core/lunar/CalendarGrid.h"
#include "support/RenderLanguages.h"

#include "support/ScreenshotPath.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace rendertest;

namespace {

TEST(DeskToolsRender, CalculatorAndCalendarRenderInBothLanguages)
{
    for (const auto& [language, tag] : languages) {
        // Comes before the windows so that they are built, drawn and destroyed within the scope.
        LanguageScope scope(language);
        CalculatorWindow calculator({});
        calculator.input().setText(QStringLiteral("1+2*3"));
        // Commits the first line, so the picture shows a tape entry together with the uncommitted
        // second line.
        calculator.commitLine();
        calculator.input().setText(QStringLiteral("5 km in m"));
        calculator.show();
        EXPECT_GE(calculator.width(), 520);
        EXPECT_TRUE(
            calculator.grab().save(screenshotPath(QStringLiteral("calculator-") + QString::fromLatin1(tag))));

        CalendarWindow calendar(
            [] { return QDateTime(QDate(2025, 1, 29), QTime(12, 0), CalendarGrid::timeZone()); });
        calendar.show();
        EXPECT_TRUE(
            calendar.grab().save(screenshotPath(QStringLiteral("calendar-") + QString::fromLatin1(tag))));
    }
}

} // namespace
