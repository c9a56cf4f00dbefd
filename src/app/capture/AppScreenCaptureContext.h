#pragma once

#include "app/capture/FloatingCaptureCountdown.h"
#include "app/capture/HiddenWindowsDeparture.h"
#include "core/execution/ScreenCaptureContext.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace quorvel {

class CapturePreFreeze;
class RecentScreenCaptureStore;
class SettingsModel;

// The capture tool's view of the application: the menu pre-freeze's armed set, the remembered
// regions, the settings, the overlay of this build, the floating countdown and the wait for our
// hidden windows to leave the screen. The store and
// the settings outlive every capture; the pre-freeze may go first. Main thread.
class AppScreenCaptureContext final : public ScreenCaptureContext {
public:
    using OverlayFactory = std::function<std::unique_ptr<CaptureOverlayPresenting>()>;

    AppScreenCaptureContext(RecentScreenCaptureStore& store, SettingsModel& settings,
        CapturePreFreeze& preFreeze, std::shared_ptr<const OverlayFactory> overlayFactory,
        std::shared_ptr<HiddenWindowsDeparture> departure);

    std::optional<ArmedTransientCapture> takeArmedCapture() override;
    std::optional<ScreenCaptureRegion> lastRegion() const override;
    QList<ScreenCaptureRegion> recentRegions() const override;
    bool instantCapture() const override;
    ScreenshotExportOptions exportOptions() const override;
    std::optional<qint64> workDisplayNumber() const override;
    std::unique_ptr<CaptureOverlayPresenting> makeOverlay() override;
    CaptureCountdown* countdown() override { return &m_countdown; }
    void whenOwnWindowsLeft(std::function<void()> ready) override { m_departure->whenGone(std::move(ready)); }

private:
    RecentScreenCaptureStore& m_store;
    SettingsModel& m_settings;
    QPointer<CapturePreFreeze> m_preFreeze;
    std::shared_ptr<const OverlayFactory> m_overlayFactory;
    FloatingCaptureCountdown m_countdown;
    std::shared_ptr<HiddenWindowsDeparture> m_departure;
};

} // namespace quorvel
