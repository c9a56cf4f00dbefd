/*
 * Drives the export's time limits with made-up time points, so that 120 seconds for a part and 15
 * minutes for the whole export are checked without waiting. Parts are reported as started and
 * printed by index, and the object is then asked which limit has run out at a given moment. The
 * last test checks the message for each limit in both languages.
 */
#include "core/markdown/MarkdownPdfDeadlines.h"
#include "core/l10n/L10n.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace std::chrono_literals;

namespace {

using Clock = MarkdownPdfDeadlines::Clock;
using Expired = MarkdownPdfDeadlines::Expired;

// An hour past the clock's zero, so limits wrongly measured from zero would already have run out.
const Clock::time_point start = Clock::time_point() + 1h;

// A long document on a busy machine: each part takes 110 s, two print at a time, the next
// starting as one is printed. Slow but moving, it is ended only by the outer bound.
TEST(MarkdownPdfDeadlines, ASlowlyProgressingExportRunsOnUntilItsOuterBound)
{
    MarkdownPdfDeadlines deadlines({}, start);
    deadlines.partStarted(0, start);
    deadlines.partStarted(1, start + 55s);
    qsizetype next = 2;
    // Part n starts at 55n seconds and is 110 seconds old when checked, 10 short of its limit. The
    // check comes before the part is reported printed, while it still counts.
    for (Clock::time_point now = start + 110s; now < start + 900s; now += 55s) {
        EXPECT_EQ(deadlines.expired(now), Expired::none);
        deadlines.partPrinted(next - 2);
        deadlines.partStarted(next++, now);
    }
    // The last round is at 880 s. The parts still printing began at 825 s and 880 s, so their
    // limits, 945 s and 1,000 s, lie beyond the outer bound.
    EXPECT_EQ(deadlines.nextDeadline(), start + 900s);
    EXPECT_EQ(deadlines.expired(start + 900s), Expired::total);
}

TEST(MarkdownPdfDeadlines, APartNotPrintedWithinItsLimitOfItsStartEndsTheExport)
{
    struct Case {
        const char* name;
        Clock::time_point partStart;
        Clock::time_point now;
        Expired expected;
    };
    const Case cases[] = {
        { "a moment before the part's limit", start + 300s, start + 419s, Expired::none },
        { "at the part's limit", start + 300s, start + 420s, Expired::part },
        // Time before the part started is not held against it.
        { "a part started late", start + 850s, start + 899s, Expired::none },
        { "the outer bound comes first", start + 850s, start + 900s, Expired::total },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkdownPdfDeadlines deadlines({}, start);
        deadlines.partStarted(0, start);
        // Once printed, part 0 no longer counts; otherwise its limit at 120 s would end every
        // case.
        deadlines.partPrinted(0);
        deadlines.partStarted(1, c.partStart);
        EXPECT_EQ(deadlines.nextDeadline(), std::min(c.partStart + 120s, start + 900s));
        EXPECT_EQ(deadlines.expired(c.now), c.expected);
    }
}

TEST(MarkdownPdfDeadlines, TheReasonNamesTheLimitThatRanOutInBothLanguages)
{
    const MarkdownPdfDeadlines deadlines({}, start);
    EXPECT_EQ(deadlines.failure(Expired::part),
        QStringLiteral("A part of the page was not printed within 120 seconds."));
    EXPECT_EQ(
        deadlines.failure(Expired::total), QStringLiteral("Printing did not finish within 15 minutes."));
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    EXPECT_EQ(deadlines.failure(Expired::part), QStringLiteral("页面的一部分未能在 120 秒内打印完成。"));
    EXPECT_EQ(deadlines.failure(Expired::total), QStringLiteral("打印未能在 15 分钟内完成。"));
    L10n::setCurrent(ResolvedAppLanguage::english);
}

} // namespace
