#pragma once

#include "app/capture/AppScreenCaptureContext.h"
#include "app/capture/AppScreenCapturePostProcessor.h"
#include "core/capture/CaptureOverlayPresenting.h"
#include "core/windows/FocusReturnTarget.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class CapturePlatform;
class ClipboardPlatform;
class PreferenceStore;
class AppServices;
class BindingRunner;
class CapturePreFreeze;
class ColorPickRequests;
class CaptureSuccessFeedbackController;
class RecentScreenCaptureStore;
class ScreenCapturing;
class ScreenshotSaver;

// Screen capture: the recent-capture store the actions record into (after the export options
// were brought to their current form), the capture service the action registry captures
// through, the capture sound after every copied screenshot, the windows that follow a capture
// and the capture-mode run of the capture chord.
//
// Interactive captures (region, window, shapes, delayed) run the selection overlay
// (CaptureOverlayController); setOverlayFactory replaces it. QUORVEL_CAPTURE_STANDIN_OVERLAY=1
// puts a plain stand-in in its place for timing tests of the capture path alone.
//
// The menu pre-freeze hands its frozen set to the capture service, which puts it in the
// overlay's request in place of a fresh freeze.
class CaptureWiring : public QObject {
    Q_OBJECT

public:
    using OverlayFactory = AppScreenCaptureContext::OverlayFactory;

    CaptureWiring(
        AppServices& services, CapturePlatform& capturePlatform, ClipboardPlatform& clipboardPlatform);
    ~CaptureWiring() override;

    RecentScreenCaptureStore& recentScreenCaptureStore() { return *m_recentScreenCaptureStore; }
    std::shared_ptr<ScreenCapturing> screenCapturer() const { return m_screenCapturer; }
    std::shared_ptr<ScreenCapturePostProcessing> postProcessor() const { return m_postProcessor; }

    // The overlay and the editor and pin windows, set once by their subsystems at launch.
    void setOverlayFactory(OverlayFactory factory) { *m_overlayFactory = std::move(factory); }
    // A new overlay for a selection outside the capture service (a region to record); nothing
    // when this build has none.
    std::unique_ptr<CaptureOverlayPresenting> makeOverlay() const
    {
        return *m_overlayFactory ? (*m_overlayFactory)() : nullptr;
    }
    void setAnnotateHandler(AppScreenCapturePostProcessor::Handler handler)
    {
        m_handlers->annotate = std::move(handler);
    }
    void setPinHandler(AppScreenCapturePostProcessor::Handler handler)
    {
        m_handlers->pin = std::move(handler);
    }

    // Runs `ready` once the hidden windows of this application have left the screen and what they
    // uncovered of its shown ones is drawn again, as every capture does before it freezes the
    // displays: for freezes outside the capture service (a region to record).
    void whenOwnWindowsLeft(std::function<void()> ready) { m_departure->whenGone(std::move(ready)); }

    // The menu pre-freeze the trigger controller commits and discards.
    CapturePreFreeze& preFreeze() { return *m_preFreeze; }

    // The colour picker over frozen displays, one at a time (the pickColor action).
    void pickColor(const std::optional<FocusReturnTarget>& focusReturnTarget);

    // A region capture through the executor, with its own status, receipts and focus return.
    void runCaptureModeAction(
        const QString& builtInActionID, const std::optional<FocusReturnTarget>& focusReturnTarget);

private:
    // Plays the sound and shows the thumbnail once a capture has been recorded.
    void makeSuccessFeedback();
    // Real overlays: export switches read from and saved to the preferences as they change.
    static OverlayFactory overlayControllers(PreferenceStore& preferences, CapturePlatform& capturePlatform);
    void makeColorPicks();
    void saveCapturedScreenshot(const QByteArray& imageData);

    AppServices& m_services;
    CapturePlatform& m_capturePlatform;
    ClipboardPlatform& m_clipboardPlatform;
    std::unique_ptr<RecentScreenCaptureStore> m_recentScreenCaptureStore;
    std::unique_ptr<CaptureSuccessFeedbackController> m_feedback;
    std::unique_ptr<CapturePreFreeze> m_preFreeze;
    std::shared_ptr<HiddenWindowsDeparture> m_departure;
    std::unique_ptr<ColorPickRequests> m_colorPicks;
    std::shared_ptr<OverlayFactory> m_overlayFactory;
    std::shared_ptr<AppScreenCapturePostProcessor::Handlers> m_handlers;
    std::shared_ptr<ScreenCapturing> m_screenCapturer;
    std::shared_ptr<ScreenCapturePostProcessing> m_postProcessor;
    std::unique_ptr<ScreenshotSaver> m_saver;
    std::unique_ptr<BindingRunner> m_captureModeRunner;
    std::optional<FocusReturnTarget> m_saveFocusReturnTarget; // of the save dialog showing
};

} // namespace quorvel
