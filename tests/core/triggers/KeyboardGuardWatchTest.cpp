#include "core/triggers/KeyboardGuardWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorvel;

namespace {

using Verdict = KeyboardGuardWatch::Verdict;
constexpr std::uint32_t root = 0x100;

// One step of a script at a time in milliseconds: a look at a process in a state ('R' running,
// 'T' stopped by a signal, 't' by a tracer) with its run time so far and the verdict expected, or
// a grab on the root window that begins ('+') or ends ('-').
struct Step {
    int at;
    char what;
    std::uint64_t run = 0;
    Verdict expected = Verdict::sleep;
};

struct Script {
    std::string name;
    std::vector<Step> steps;
};

} // namespace

TEST(KeyboardGuardWatch, LooksAgainOnlyWhileItMatters)
{
    const std::vector<Script> scripts = {
        { "running, nothing grabbed", { { 0, 'R', 1, Verdict::sleep } } },
        { "stopped by a signal: at once", { { 0, 'T', 1, Verdict::letGo } } },
        { "stopped by a tracer on two looks",
            { { 0, 't', 5, Verdict::lookAgain }, { 50, 't', 5, Verdict::letGo } } },
        { "a tracer's stop, then another after a run",
            { { 0, 't', 5, Verdict::lookAgain }, { 50, 't', 6, Verdict::lookAgain },
                { 100, 't', 6, Verdict::letGo } } },
        { "a tracer's moment", { { 0, 't', 5, Verdict::lookAgain }, { 50, 'R', 6, Verdict::sleep } } },
        { "a key press soon after the first look of a tracer's stop",
            { { 0, 't', 5, Verdict::lookAgain }, { 10, 't', 5, Verdict::lookAgain },
                { 50, 't', 5, Verdict::letGo } } },
        { "a grab is watched while it lasts",
            { { 0, '+' }, { 0, 'R', 1, Verdict::lookAgain }, { 50, 'R', 2, Verdict::lookAgain }, { 60, '-' },
                { 100, 'R', 3, Verdict::sleep } } },
        { "a long grab for three seconds only",
            { { 0, '+' }, { 2950, 'R', 1, Verdict::lookAgain }, { 3000, 'R', 2, Verdict::sleep } } },
        { "a stop during a grab, the grab then no longer watched",
            { { 0, '+' }, { 0, 'R', 1, Verdict::lookAgain }, { 50, 'T', 2, Verdict::letGo },
                { 100, 'R', 3, Verdict::sleep } } },
    };
    for (const Script& script : scripts) {
        KeyboardGuardWatch watch;
        for (const Step& step : script.steps) {
            const KeyboardGuardWatch::Clock::time_point now { std::chrono::milliseconds(step.at) };
            if (step.what == '+') {
                watch.grabBegan(root, now);
                continue;
            }
            if (step.what == '-') {
                watch.grabEnded(root);
                continue;
            }
            const ProcessSample sample { step.what != 'R', step.what == 't', step.run };
            EXPECT_EQ(watch.look(sample, now), step.expected) << script.name << " at " << step.at << " ms";
        }
    }
}
