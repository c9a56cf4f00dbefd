/*
 * Reads and writes the two export switches through the preference store, and turns both off once
 * per store, guarded by a flag key.
 */
#include "core/annotation/ScreenshotExportOptionsDefaults.h"

#include "core/settings/PreferenceStore.h"

namespace quorvel {

ScreenshotExportOptions ScreenshotExportOptionsDefaults::load(const PreferenceStore& preferences)
{
    return { preferences.boolValue(roundedCornersKey).value_or(false),
        preferences.boolValue(shadowKey).value_or(false), ScreenshotExportOptions::Background::plate };
}

void ScreenshotExportOptionsDefaults::save(
    const ScreenshotExportOptions& options, PreferenceStore& preferences)
{
    preferences.setBool(roundedCornersKey, options.roundedCorners);
    preferences.setBool(shadowKey, options.shadow);
}

void ScreenshotExportOptionsDefaults::migratePlainDefaultIfNeeded(PreferenceStore& preferences)
{
    if (preferences.contains(plainMigrationKey))
        return;
    preferences.setBool(roundedCornersKey, false);
    preferences.setBool(shadowKey, false);
    // The flag goes last: if the sequence were cut short before it, the next call would find no
    // flag and repeat the reset.
    preferences.setBool(plainMigrationKey, true);
}

} // namespace quorvel
