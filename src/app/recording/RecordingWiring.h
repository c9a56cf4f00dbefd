#pragma once

#include "core/capture/CaptureOverlayPresenting.h"
#include "core/l10n/L10nKey.h"
#include "core/recording/ScreenRecordingActionRouter.h"
#include "core/recording/ScreenRecordingState.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QScreen;

namespace quorvel {

class EnginePlatform;
class DesktopPlatform;
class CapturePlatform;
class AppServices;
class CaptureWiring;
class RecordingConfirmPanel;
class RecordingHud;
class RecordingSavedChip;
class RecordingWorkProgress;
class ScreenRecordingService;
struct RecordingTarget;
enum class RecordingDelivery;

// Screen recording: the one recorder of the process, the four recording built-ins and the
// router every stop and pause goes through. Its texts go to the panel's status line; a start's
// text and a failure show as a receipt too. A region is chosen in the capture overlay; a start
// goes through the confirm panel; the HUD stands while a recording runs, the saved chip after.
class RecordingWiring : public QObject {
    Q_OBJECT

public:
    RecordingWiring(AppServices& services, EnginePlatform& enginePlatform, DesktopPlatform& desktopPlatform,
        CapturePlatform& capturePlatform, CaptureWiring& capture);
    ~RecordingWiring() override;

    ScreenRecordingService& service() { return *m_service; }
    ScreenRecordingState state() const;
    // The quit gate's view: recording (also while paused), stopping, or idle.
    bool isRecordingOrStopping() const;
    bool isExportingGif() const;
    const ScreenRecordingActionRouter& router() const { return m_router; }
    RecordingConfirmPanel* confirmPanel() const;
    RecordingHud* hud() const { return m_hud.get(); }
    RecordingSavedChip* savedChip() const { return m_chip.get(); }
    // Whether the overlay is open for a region to record.
    bool isSelectingRegion() const { return m_regionSelection != nullptr; }
    // Where the recorder and the GIF export tell, from their threads, how their work moves.
    void reportWorkProgressTo(const std::shared_ptr<RecordingWorkProgress>& progress);

signals:
    void stateChanged(quorvel::ScreenRecordingState state);
    // Exactly once per recording that started.
    void recordingEnded();

private:
    void startFullDisplay();
    void startRegion();
    void selectRegion();
    // `failure`: why the overlay closed without a choice, empty for the user's cancel.
    void regionSelected(const std::optional<CaptureOverlaySelection>& selection, const QString& failure);
    void startRegionRecording(const ScreenCaptureRegion& region);
    void start(const RecordingTarget& target, QScreen* screen);
    void setStatus(const QString& text);
    // On the status line, and as a receipt when the panel is not shown.
    void reportFailure(const QString& text);
    // A receipt for something the running recording lost, while it goes on.
    void showWarning(const QString& text);
    // Runs `warning` now, or once a start receipt that carries a warning has had its time.
    void afterStartWarning(std::function<void()> warning);
    void begin(const RecordingTarget& target, QScreen* screen);
    // Where the HUD and the saved chip go: the display of the last recording, else the one the
    // user works in.
    QScreen* recordedScreen() const;
    // The after-save action on the saved file, and what it did.
    RecordingDelivery deliver(const QString& path);
    void recordingChanged(bool recording);
    void showStarted(const QString& text);
    void showSaved(const QString& path);

    AppServices& m_services;
    EnginePlatform& m_enginePlatform;
    DesktopPlatform& m_desktopPlatform;
    CapturePlatform& m_capturePlatform;
    CaptureWiring& m_capture;
    std::unique_ptr<ScreenRecordingService> m_service;
    ScreenRecordingActionRouter m_router;
    std::unique_ptr<CaptureOverlayPresenting> m_regionSelection;
    QPointer<RecordingConfirmPanel> m_confirm;
    std::unique_ptr<RecordingHud> m_hud;
    std::unique_ptr<RecordingSavedChip> m_chip;
    QPointer<QScreen> m_recordedScreen;
    QTimer m_startWarningShowing;
    QList<std::function<void()>> m_heldWarnings;
};

} // namespace quorvel
