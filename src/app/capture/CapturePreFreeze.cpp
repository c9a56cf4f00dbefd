/*
 * Owns the snapshot cache and the monitor that works on it, and decides when the monitor runs. The
 * constructor hands the monitor the platform's freeze and window functions as callbacks, then
 * applies the start rule, which runs again on settings changes. Screen signals tell the cache that
 * the displays changed. The snapshot calls of the public interface go straight on to the monitor.
 */
#include "app/capture/CapturePreFreeze.h"

#include "app/capture/TimerWorkScheduler.h"
#include "app/environment/AppServices.h"
#include "app/environment/CapturePlatform.h"
#include "core/actions/FeatureModuleID.h"
#include "core/capture/CaptureDiagnostics.h"
#include "core/capture/TransientCaptureSnapshotCache.h"
#include "core/capture/TransientCaptureSnapshotMonitor.h"
#include "core/settings/SettingsModel.h"
#include "core/triggers/PhysicalKeyCodes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>

namespace quorvel {
namespace {

// Both ages are in seconds, the unit of preFreezeClockSeconds, which the cache receives with them.
constexpr double candidateMaximumAge = 2.0;
constexpr double armedMaximumAge = 1.0;

// Counts from the first call, so only the difference of two readings means anything. A reading of
// 1500000000 ns comes back as 1.5.
double preFreezeClockSeconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

CapturePreFreeze::CapturePreFreeze(AppServices& services, CapturePlatform& capturePlatform)
    : m_services(services)
    , m_scheduler(std::make_shared<TimerWorkScheduler>())
    , m_cache(std::make_unique<TransientCaptureSnapshotCache>(
          candidateMaximumAge, armedMaximumAge, preFreezeClockSeconds))
{
    SettingsModel* settings = &services.settings();
    TransientCaptureSnapshotMonitor::Collaborators collaborators;
    collaborators.expectedModifiers = [settings] { return settings->globalTriggerModifier(); };
    collaborators.captureSnapshots = capturePlatform.displayFreeze();
    collaborators.enumerateWindowCandidates = capturePlatform.windowCandidates();
    collaborators.ownMenuOpen = [] { return QApplication::activePopupWidget() != nullptr; };
    // directKey takes one byte, so larger codes are refused first: 0x126 would otherwise be cut to
    // 0x26 and pass for another key.
    collaborators.keyWhileMenuHoldsKeyboard = [this](quint32 keyCode) {
        const std::optional<QString> key
            = keyCode <= 0xff ? PhysicalKeyCodes::directKey(quint8(keyCode)) : std::nullopt;
        if (key)
            emit menuHeldDirectKeyPressed(*key);
    };
    // The monitor works on the cache owned here. m_monitor is declared after m_cache and so is
    // destroyed before it.
    m_monitor = std::make_unique<TransientCaptureSnapshotMonitor>(
        *m_cache, capturePlatform.transientCaptureInput(), m_scheduler, std::move(collaborators));

    // Without an application object there are no screens to follow; the settings still drive the
    // monitor.
    if (qGuiApp) {
        for (QScreen* screen : QGuiApplication::screens())
            watchScreen(screen);
        connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
            // The cache is told first, then the new screen's later moves are followed too.
            displaysChanged();
            watchScreen(screen);
        });
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { displaysChanged(); });
    }
    // The signal covers later changes only, so the rule is also applied once directly. start and
    // stop can therefore be called again in the state they lead to.
    connect(settings, &SettingsModel::didChange, this, [this] { applyStartRule(); });
    applyStartRule();
}

CapturePreFreeze::~CapturePreFreeze() = default;

void CapturePreFreeze::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this] { displaysChanged(); });
}

void CapturePreFreeze::displaysChanged()
{
    m_cache->noteDisplaysChanged();
    CaptureDiagnostics::shared().log(
        []() -> QString { return QStringLiteral("displays changed: earlier menu freezes are stale"); });
}

void CapturePreFreeze::applyStartRule()
{
    if (m_services.settings().featureModuleState().isEnabled(FeatureModuleID::screenshot))
        m_monitor->start();
    else
        m_monitor->stop();
}

bool CapturePreFreeze::isRunning() const
{
    return m_monitor->isStarted();
}

void CapturePreFreeze::preserveArmedSnapshotForCaptureHotkey()
{
    m_monitor->preserveArmedSnapshotForCaptureHotkey();
}

void CapturePreFreeze::discardArmedSnapshot()
{
    m_monitor->discardArmedSnapshot();
}

std::optional<ArmedTransientCapture> CapturePreFreeze::consumeArmedSnapshot()
{
    return m_monitor->consumeArmedSnapshot();
}

} // namespace quorvel
