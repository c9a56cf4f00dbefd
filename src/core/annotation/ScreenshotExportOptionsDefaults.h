#pragma once

#include "core/annotation/ScreenshotExportOptions.h"

#include <QString>

namespace quorvel {

class PreferenceStore;

// The user's two export switches in the preferences. The background is never stored: every
// load gives the plate.
namespace ScreenshotExportOptionsDefaults {

inline const QString roundedCornersKey = QStringLiteral("QuorvelScreenshotExportRoundedCorners");
inline const QString shadowKey = QStringLiteral("QuorvelScreenshotExportShadow");
inline const QString plainMigrationKey = QStringLiteral("QuorvelScreenshotExportPlainMigrationV1");

// A missing or non-Boolean switch reads as off.
ScreenshotExportOptions load(const PreferenceStore& preferences);
void save(const ScreenshotExportOptions& options, PreferenceStore& preferences);
// Once per preferences file: both effects off and the flag set. Any stored flag, whatever its
// value, means done. Called at every launch before any window is built.
void migratePlainDefaultIfNeeded(PreferenceStore& preferences);

} // namespace ScreenshotExportOptionsDefaults

} // namespace quorvel
