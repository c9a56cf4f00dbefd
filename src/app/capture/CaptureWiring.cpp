#include "capture/CaptureWiring.h"

#include "annotation/ScreenshotExportOptionsDefaults.h"
#include "capture/RecentScreenCaptureStore.h"
#include "environment/AppServices.h"
#include "settings/SettingsModel.h"

namespace quorvel {

CaptureWiring::CaptureWiring(AppServices& services)
{
    // Before any capture window can read the export options.
    ScreenshotExportOptionsDefaults::migratePlainDefaultIfNeeded(services.settings().preferenceStore());
    m_recentScreenCaptureStore = std::make_unique<RecentScreenCaptureStore>(services.settings().preferenceStore(), true);
}

CaptureWiring::~CaptureWiring() = default;

} // namespace quorvel
