/*
 * Names the feature modules and supplies what generic code needs to use them: a table of stored
 * names for the EnumCases helpers and a hash for Qt containers.
 */
#pragma once

#include "core/actions/EnumCases.h"

#include <QHashFunctions>

namespace quorvel {

// A feature module, stored by case name. Declaration order orders module lists; it is not the
// display order of the module catalogue.
enum class FeatureModuleID {
    launcherCore,
    screenshot,
    clipboardHistory,
    calendar,
    markdown,
    calculator,
    textTools,
    ocr,
    translation,
    windowTools,
    systemToggles,
    expiryTracker,
    quotaMonitor,
    screenRecording,
    hardwareMonitor,
};

// Keep the count equal to the number of entries. A larger one still compiles but leaves a
// zero-filled entry, so allCases() would return launcherCore twice.
template <> struct EnumCases<FeatureModuleID> {
    static constexpr std::array<EnumCase<FeatureModuleID>, 15> cases { {
        { FeatureModuleID::launcherCore, "launcherCore" },
        { FeatureModuleID::screenshot, "screenshot" },
        { FeatureModuleID::clipboardHistory, "clipboardHistory" },
        { FeatureModuleID::calendar, "calendar" },
        { FeatureModuleID::markdown, "markdown" },
        { FeatureModuleID::calculator, "calculator" },
        { FeatureModuleID::textTools, "textTools" },
        { FeatureModuleID::ocr, "ocr" },
        { FeatureModuleID::translation, "translation" },
        { FeatureModuleID::windowTools, "windowTools" },
        { FeatureModuleID::systemToggles, "systemToggles" },
        { FeatureModuleID::expiryTracker, "expiryTracker" },
        { FeatureModuleID::quotaMonitor, "quotaMonitor" },
        { FeatureModuleID::screenRecording, "screenRecording" },
        { FeatureModuleID::hardwareMonitor, "hardwareMonitor" },
    } };
};

// The leading :: is needed: this function hides the global overloads, and an int does not convert
// to a scoped enumeration.
inline size_t qHash(FeatureModuleID id, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(id), seed);
}

} // namespace quorvel
