/*
 * Checks which metrics are worth sampling for what is on screen. With the module off or nothing
 * visible there is no scope at all; a visible panel asks for everything; otherwise the tile's
 * metrics are taken, with memory added for the resource window.
 */
#include "core/status/SystemStatsScopePolicy.h"

#include <gtest/gtest.h>

using namespace quorvel;
using Scope = std::optional<SystemStatsSamplingScope>;

TEST(SystemStatsScopePolicy, SamplesOnlyWhatAVisibleSurfaceShows)
{
    using enum StatsMetric;
    struct Case {
        const char* name;
        SystemStatsScopePolicy::Surfaces surfaces;
        Scope expected;
    };
    // The flags stand for module on, tile shown, panel visible and resource window visible, with
    // the tile's metrics after the second. Memory is appended only if missing, so { memory, cpu }
    // keeps its order.
    const Case cases[] = {
        { "nothing on screen", { true, false, {}, false, false }, std::nullopt },
        { "tile setting on but no tile to show", { true, false, { cpu }, false, false }, std::nullopt },
        { "module off while everything shows", { false, true, { cpu }, true, true }, std::nullopt },
        { "panel visible wins over the tile", { true, true, { cpu }, true, true },
            SystemStatsSamplingScope::full() },
        { "tile metrics once each, memory added for the resource window",
            { true, true, { cpu, cpu, network }, false, true },
            SystemStatsSamplingScope::selected({ cpu, network, memory }) },
        { "tile already showing memory", { true, true, { memory, cpu }, false, true },
            SystemStatsSamplingScope::selected({ memory, cpu }) },
        { "resource window alone", { true, false, {}, false, true }, SystemStatsSamplingScope::memoryOnly() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemStatsScopePolicy::scope(c.surfaces), c.expected) << c.name;
}

TEST(SystemStatsScopePolicy, TileMetricsSkipUnknownNamesAndKeepOrderAndRepeats)
{
    using enum StatsMetric;
    // "CPU" fails on its case and "watts" is unknown. The second network stays, since repeats are
    // removed only when the scope is built.
    EXPECT_EQ(SystemStatsScopePolicy::tileMetrics({ "network", "CPU", "cpu", "watts", "network" }),
        (QList<StatsMetric> { network, cpu, network }));
}
