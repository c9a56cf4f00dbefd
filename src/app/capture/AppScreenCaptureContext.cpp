#include "app/capture/AppScreenCaptureContext.h"

#include "app/capture/CapturePreFreeze.h"
#include "core/annotation/ScreenshotExportOptionsDefaults.h"
#include "core/capture/RecentScreenCaptureStore.h"
#include "core/settings/SettingsModel.h"

namespace quorvel {

AppScreenCaptureContext::AppScreenCaptureContext(RecentScreenCaptureStore& store, SettingsModel& settings,
    CapturePreFreeze& preFreeze, std::shared_ptr<const OverlayFactory> overlayFactory,
    HiddenWindowsDeparture::ShownWindows shownWindows)
    : m_store(store)
    , m_settings(settings)
    , m_preFreeze(&preFreeze)
    , m_overlayFactory(std::move(overlayFactory))
    , m_departure(std::move(shownWindows))
{
}

std::optional<ArmedTransientCapture> AppScreenCaptureContext::takeArmedCapture()
{
    // Asked just before the overlay opens.
    return m_preFreeze ? m_preFreeze->consumeArmedSnapshot() : std::nullopt;
}

std::optional<ScreenCaptureRegion> AppScreenCaptureContext::lastRegion() const
{
    return m_store.lastRegion();
}

QList<ScreenCaptureRegion> AppScreenCaptureContext::recentRegions() const
{
    return m_store.recentRegions();
}

bool AppScreenCaptureContext::instantCapture() const
{
    return m_settings.instantCapture();
}

ScreenshotExportOptions AppScreenCaptureContext::exportOptions() const
{
    return ScreenshotExportOptionsDefaults::load(m_settings.preferenceStore());
}

std::unique_ptr<CaptureOverlayPresenting> AppScreenCaptureContext::makeOverlay()
{
    return *m_overlayFactory ? (*m_overlayFactory)() : nullptr;
}

} // namespace quorvel
