#pragma once

#include "core/recording/ScreenRecordingActionRouter.h"
#include "core/recording/ScreenRecordingState.h"

#include <QObject>

#include <memory>

namespace quorvel {

class AppServices;
class RecentScreenCaptureStore;
class ScreenRecordingService;
struct RecordingTarget;

// Screen recording: the one recorder of the process, the four recording built-ins and the
// router every stop and pause goes through. Its texts go to the panel's status line.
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

signals:
    void stateChanged(quorvel::ScreenRecordingState state);
    // Exactly once per recording that started.
    void recordingEnded();

private:
    void startFullDisplay();
    void startRegion();
    void start(const RecordingTarget& target);
    // The after-save action on the saved movie.
    void deliver(const QString& path);

    AppServices& m_services;
    RecentScreenCaptureStore& m_recentCaptures;
    std::unique_ptr<ScreenRecordingService> m_service;
    ScreenRecordingActionRouter m_router;
};

} // namespace quorvel
