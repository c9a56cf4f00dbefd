/*
 * Times lunar dates, solar terms and holidays looked up for random days, and the cost of one lunar
 * year, both built by LunarMonthTable and computed by AstronomicalCalendar. The lookups go through
 * askOfRandomInstants, which cycles over one shared list of instants made on first use. Benchmarks
 * of years already kept call readEveryYear before they start timing; the two year benchmarks
 * instead walk through their range and start again at its end.
 */
#include "core/lunar/AstronomicalCalendar.h"
#include "core/lunar/ChineseHolidays.h"
#include "core/lunar/ChineseLunar.h"
#include "core/lunar/LunarMonthTable.h"
#include "core/lunar/SolarTerms.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace quorvel;

constexpr int firstYear = 1900;
constexpr int lastYear = 2100;
constexpr std::size_t instantCount = 4096; // a power of two, so the index wraps with a mask

// Random instants between 1900 and 2100, in China time at any hour.
const std::vector<QDateTime>& randomInstants()
{
    static const std::vector<QDateTime> instants = [] {
        // The fixed seed repeats the same instants in each run of one build; another standard
        // library may turn the same random numbers into other instants.
        std::mt19937 random(20250129);
        const qint64 first = QDate(firstYear, 1, 1).startOfDay(ChineseLunar::timeZone()).toMSecsSinceEpoch();
        const qint64 last = QDate(lastYear, 12, 31).endOfDay(ChineseLunar::timeZone()).toMSecsSinceEpoch();
        std::uniform_int_distribution<qint64> millisecond(first, last);
        std::vector<QDateTime> list;
        for (std::size_t i = 0; i < instantCount; ++i)
            list.push_back(QDateTime::fromMSecsSinceEpoch(millisecond(random), ChineseLunar::timeZone()));
        return list;
    }();
    return instants;
}

void readEveryYear()
{
    for (int year = firstYear; year <= lastYear; ++year) {
        // Called for what they keep, not for their results. 1 June lies well after the Chinese New
        // Year, so its lunar year has the same number as the calendar year.
        ChineseLunar::numbersOn(QDate(year, 6, 1));
        ChineseHolidays::holidays(year);
    }
}

// Asks `question` of one random instant per iteration.
template <typename Question> void askOfRandomInstants(benchmark::State& state, Question question)
{
    const std::vector<QDateTime>& instants = randomInstants();
    std::size_t next = 0;
    // The mask is 4095, so index 4095 is followed by 4096 & 4095 = 0.
    for (auto _ : state)
        benchmark::DoNotOptimize(question(instants[next++ & (instantCount - 1)]));
}

void LunarDateOfAnyDayOnceItsYearIsKept(benchmark::State& state)
{
    readEveryYear();
    askOfRandomInstants(state,
        [](const QDateTime& instant) { return ChineseLunar::date(instant, ChineseLunar::timeZone()); });
}
BENCHMARK(LunarDateOfAnyDayOnceItsYearIsKept);

void LunarYearTableFirstRead(benchmark::State& state)
{
    int year = firstYear;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LunarMonthTable::build(year));
        // Cycles through all 201 years, so the time is an average over them.
        year = year == lastYear ? firstYear : year + 1;
    }
}
BENCHMARK(LunarYearTableFirstRead)->Unit(benchmark::kMicrosecond);

// What tools/lunar-table spends on each year: its new moons and principal terms.
void LunarYearComputedFromTheSky(benchmark::State& state)
{
    // Starts and wraps at 1901, one year later than the table benchmark.
    int year = firstYear + 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AstronomicalCalendar::years(year, year));
        year = year == lastYear ? firstYear + 1 : year + 1;
    }
}
BENCHMARK(LunarYearComputedFromTheSky)->Unit(benchmark::kMicrosecond);

void SolarTermOfAnyDay(benchmark::State& state)
{
    // Passing the bare address works as long as term has no overloads; otherwise Question could
    // not be deduced.
    askOfRandomInstants(state, &SolarTerms::term);
}
BENCHMARK(SolarTermOfAnyDay);

void NextSolarTermOfAnyDay(benchmark::State& state)
{
    askOfRandomInstants(state, &SolarTerms::nextTerm);
}
BENCHMARK(NextSolarTermOfAnyDay);

// The month grid asks this for each of its 42 cells.
void HolidayOfAnyDayOnceItsYearIsKept(benchmark::State& state)
{
    readEveryYear();
    askOfRandomInstants(state, &ChineseHolidays::holiday);
}
BENCHMARK(HolidayOfAnyDayOnceItsYearIsKept);

} // namespace
