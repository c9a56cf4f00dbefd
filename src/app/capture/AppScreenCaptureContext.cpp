/*
 * Answers a capture's questions about the application by asking live objects on each call, so
 * changed settings or screens show at the next question. Region, settings and overlay queries are
 * thin forwards; the one computed answer is the display number, worked out from Qt's current
 * screen list.
 */
#include "app/capture/AppScreenCaptureContext.h"

#include "app/capture/CapturePreFreeze.h"
#include "app/views/WindowPlacement.h"
#include "core/annotation/ScreenshotExportOptionsDefaults.h"
#include "core/capture/CaptureScreenList.h"
#include "core/capture/RecentScreenCaptureStore.h"
#include "core/settings/SettingsModel.h"

#include <QGuiApplication>
#include <QScreen>

namespace quorvel {

AppScreenCaptureContext::AppScreenCaptureContext(RecentScreenCaptureStore& store, SettingsModel& settings,
    CapturePreFreeze& preFreeze, std::shared_ptr<const OverlayFactory> overlayFactory,
    std::shared_ptr<HiddenWindowsDeparture> departure)
    : m_store(store)
    , m_settings(settings)
    , m_preFreeze(&preFreeze)
    , m_overlayFactory(std::move(overlayFactory))
    , m_departure(std::move(departure))
{
}

// Once the pre-freeze has been destroyed, the QPointer reads null and the answer is nothing, with
// no dead object touched.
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

std::optional<qint64> AppScreenCaptureContext::workDisplayNumber() const
{
    const QScreen* work = WindowPlacement::workScreen();
    if (!work)
        return std::nullopt;
    // Numbered as the frozen displays are: the primary one is 1.
    const QList<QScreen*> screens = QGuiApplication::screens();
    CaptureScreenList list;
    list.screens.resize(screens.size());
    // indexOf gives -1 when there is no primary screen; main then keeps its initial value instead
    // of taking an invalid index.
    if (const qsizetype primary = screens.indexOf(QGuiApplication::primaryScreen()); primary >= 0)
        list.main = primary;
    return list.displayNumber(screens.indexOf(work));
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
    // The shared pointer itself must not be null; the function it holds may be empty, and then the
    // caller gets no overlay.
    return *m_overlayFactory ? (*m_overlayFactory)() : nullptr;
}

} // namespace quorvel
