#pragma once

#include "core/recording/ScreenRecordingActionRouter.h"
#include "core/recording/ScreenRecordingState.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QScreen;

namespace quorvel {

class AppServices;
class RecentScreenCaptureStore;
class RecordingConfirmPanel;
class RecordingHud;
class RecordingSavedChip;
class ScreenRecordingService;
struct RecordingTarget;
enum class RecordingDelivery;

// Screen recording: the one recorder of the process, the four recording built-ins and the
// router every stop and pause goes through. Its texts go to the panel's status line. A start
// goes through the confirm panel; the HUD stands while a recording runs, the saved chip after.
class RecordingWiring : public QObject {
    Q_OBJECT

public:
    RecordingWiring(AppServices& services, RecentScreenCaptureStore& recentCaptures);
    ~RecordingWiring() override;

    ScreenRecordingService& service() { return *m_service; }
    ScreenRecordingState state() const;
    // The quit gate's view: recording (also while paused), stopping, or idle.
    bool isRecordingOrStopping() const;
    const ScreenRecordingActionRouter& router() const { return m_router; }
    RecordingConfirmPanel* confirmPanel() const;
    RecordingHud* hud() const { return m_hud.get(); }
    RecordingSavedChip* savedChip() const { return m_chip.get(); }

signals:
    void stateChanged(quorvel::ScreenRecordingState state);
    // Exactly once per recording that started.
    void recordingEnded();

private:
    void startFullDisplay();
    void startRegion();
    void start(const RecordingTarget& target);
    void begin(const RecordingTarget& target, QScreen* screen);
    // The after-save action on the saved file, and what it did.
    RecordingDelivery deliver(const QString& path);
    void recordingChanged(bool recording);
    void showSaved(const QString& path);

    AppServices& m_services;
    RecentScreenCaptureStore& m_recentCaptures;
    std::unique_ptr<ScreenRecordingService> m_service;
    ScreenRecordingActionRouter m_router;
    QPointer<RecordingConfirmPanel> m_confirm;
    std::unique_ptr<RecordingHud> m_hud;
    std::unique_ptr<RecordingSavedChip> m_chip;
};

} // namespace quorvel
