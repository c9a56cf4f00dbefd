#pragma once

#include "core/capture/ArmedTransientCapture.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QScreen;

namespace quorvel {

class CapturePlatform;
class AppServices;
class TimerWorkScheduler;
class TransientCaptureSnapshotCache;
class TransientCaptureSnapshotMonitor;

// The menu pre-freeze of the running application: one cache (candidates armed up to 2 s old,
// armed sets handed out up to 1 s after the capture key) and its monitor, running while the
// screenshot module is on. Displays attached, removed or moved make older sets stale. While an
// open menu holds the keyboard, a direct key pressed with the armed modifier is told to the
// trigger controller. Main thread.
class CapturePreFreeze : public QObject {
    Q_OBJECT

public:
    CapturePreFreeze(AppServices& services, CapturePlatform& capturePlatform);
    ~CapturePreFreeze() override;

    bool isRunning() const;
    void preserveArmedSnapshotForCaptureHotkey();
    void discardArmedSnapshot();
    std::optional<ArmedTransientCapture> consumeArmedSnapshot();
signals:
    // The direct key ("a" to "z", "0" to "9") pressed while a menu holds the keyboard.
    void menuHeldDirectKeyPressed(const QString& key);

private:
    void applyStartRule();
    void watchScreen(QScreen* screen);
    void displaysChanged();

    AppServices& m_services;
    std::shared_ptr<TimerWorkScheduler> m_scheduler;
    std::unique_ptr<TransientCaptureSnapshotCache> m_cache;
    std::unique_ptr<TransientCaptureSnapshotMonitor> m_monitor;
};

} // namespace quorvel
