// Screen capture and annotation: the recent-capture store the action registry records into and
// the annotated-screenshot library. The transient snapshot cache and monitor, and the recorder
// the quit gate waits for, plug in at their steps.
#include "environment/AppEnvironment.h"

#include "annotation/AnnotationLibrary.h"
#include "annotation/ScreenshotExportOptionsDefaults.h"
#include "capture/RecentScreenCaptureStore.h"
#include "settings/SettingsModel.h"

#include <QDir>

namespace quorvel {

void AppEnvironment::wireCaptureServices()
{
    // Before any capture window can read the export options.
    ScreenshotExportOptionsDefaults::migratePlainDefaultIfNeeded(m_settings.preferenceStore());
    m_recentScreenCaptureStore = std::make_unique<RecentScreenCaptureStore>(m_settings.preferenceStore(), true);
    // Beside the bindings, like every other file; in the temporary folder without a store.
    m_annotationLibrary = std::make_unique<AnnotationLibrary>(QDir(dataFolder()).filePath(QStringLiteral("annotation-library")));
}

void AppEnvironment::syncTransientCaptureMonitor() { }

AppTerminationGate::RecordingPhase AppEnvironment::recordingPhase() const
{
    return AppTerminationGate::RecordingPhase::idle;
}

void AppEnvironment::stopActiveRecording() { }

} // namespace quorvel
