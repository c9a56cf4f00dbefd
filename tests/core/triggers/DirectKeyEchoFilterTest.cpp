/*
 * Replays timed key reports from two sources through the filter and checks which are accepted, so
 * that one press seen by both sources runs once. Order matters within a case, because the filter
 * remembers earlier reports.
 */
#include "core/triggers/DirectKeyEchoFilter.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(DirectKeyEchoFilter, DropsOnlyTheOtherSourcesReportOfTheSamePress)
{
    using Source = DirectKeyEchoFilter::Source;
    constexpr Source raw = Source::rawKeyEvents;
    constexpr Source grab = Source::grabbedChord;
    struct Report {
        const char* key;
        Source source;
        double at;
        bool runs;
    };
    struct Case {
        const char* name;
        QList<Report> reports;
    };
    // A gap of 0.2 seconds still counts as an echo and one of 0.5 no longer does, so the cutoff
    // lies between them. Going from 5.0 to 4.9 gives a negative gap, which must not pass for a
    // short one.
    const QList<Case> cases {
        { "raw, then its grab", { { "c", raw, 1.0, true }, { "c", grab, 1.2, false } } },
        { "grab, then its raw", { { "c", grab, 1.0, true }, { "c", raw, 1.1, false } } },
        { "a second press from one source", { { "c", raw, 1.0, true }, { "c", raw, 1.1, true } } },
        { "the grab half a second later", { { "c", raw, 1.0, true }, { "c", grab, 1.5, true } } },
        { "another key", { { "c", raw, 1.0, true }, { "w", grab, 1.1, true } } },
        { "an echo is dropped once",
            { { "c", raw, 1.0, true }, { "c", grab, 1.1, false }, { "c", grab, 1.2, true } } },
        { "a clock set back", { { "c", raw, 5.0, true }, { "c", grab, 4.9, true } } },
    };
    for (const Case& c : cases) {
        // Each case gets a new filter, or a press remembered from the previous case could swallow
        // its first report.
        DirectKeyEchoFilter filter;
        for (const Report& report : c.reports)
            EXPECT_EQ(filter.accept(QString::fromLatin1(report.key), report.source, report.at), report.runs)
                << c.name << " at " << report.at;
    }
}
