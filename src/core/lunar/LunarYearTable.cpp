#include "core/lunar/LunarYearTable.h"

#include <QDate>

#include <array>
#include <string_view>

namespace quorvel {
namespace {

struct Row {
    int year;
    int newYearMonth; // Gregorian month and day of 正月初一
    int newYearDay;
    int leapMonth;
    std::string_view monthLengths; // one digit a month in order, leap month included: 1 for 30 days, 0 for 29
};

constexpr Row rows[] = {
#include "core/lunar/LunarYearTableData.inc"
};
static_assert(std::size(rows) == LunarYearTable::lastYear - LunarYearTable::firstYear + 1);

} // namespace

std::optional<LunarYearRecord> LunarYearTable::record(int year)
{
    if (year < firstYear || year > lastYear)
        return std::nullopt;
    const Row& row = rows[year - firstYear];
    LunarYearRecord record;
    record.year = row.year;
    record.newYearDay = QDate(row.year, row.newYearMonth, row.newYearDay).toJulianDay();
    record.leapMonth = row.leapMonth;
    for (std::size_t i = 0; i < row.monthLengths.size(); ++i) {
        if (row.monthLengths[i] == '1')
            record.longMonths |= static_cast<std::uint16_t>(1u << i);
    }
    return record;
}

} // namespace quorvel
