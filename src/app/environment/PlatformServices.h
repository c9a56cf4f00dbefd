#pragma once

#include "app/environment/CapturePlatform.h"
#include "app/environment/ClipboardPlatform.h"
#include "app/environment/DesktopPlatform.h"
#include "app/environment/EnginePlatform.h"
#include "app/environment/InputPlatform.h"
#include "app/environment/NotificationPlatform.h"

#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QClipboard;
class QObject;

namespace quorvel {

class AutoPasteAccessibilityTrustChecking;
class AutoPasteKeyPosting;
class AutoPasteTargetWindows;
class BarcodeRecognizing;
class ClipboardAccessing;
class ClockWatching;
class ClipboardPasteboard;
class DesktopCapabilityProbing;
class DesktopClipboard;
class DesktopIconsSwitching;
class EngineModule;
class ExpiryNotificationCenter;
class FreedesktopNotificationCenter;
class FocusReturning;
class FocusedWindowLocating;
class HotkeyService;
class InjectedKeyLedger;
class KeepAwakeSwitching;
class KeyboardInputSources;
class ModifierDoubleTapMonitoring;
class ModifierTapMonitoring;
class PanelActivation;
class PathRevealing;
class ReducedMotionSetting;
class CanberraCaptureSound;
class RunningAppControlling;
class ScreenRecorder;
class GifExporting;
class SameUserProcesses;
class ShellScriptRunning;
class StickyWindows;
class TextRecognizing;
class TransientCaptureInput;
class URLOpening;
class WarmTextRecognition;
class WideTrayItem;
class WindowArranging;
class WorkspaceOpener;
class X11AutoPasteTargetWindows;
class X11DisplayFreezer;
class X11EscapeKeyTap;
class X11KeyboardHandoff;
class X11KeyboardWatchdog;
class X11ModifierInputSource;
class X11PasteKeyPoster;

// The one place that picks, for every platform service the application uses, the Linux adapter
// or the unavailable one, and the maker of the narrow platform parts the wirings receive. The X11
// adapters serve on an X11 display; the desktop's own services (D-Bus, its handlers, text
// recognition) serve anywhere. QUORVEL_PLATFORM=unavailable forces every unavailable service
// (tests, and desktops this build cannot serve). Services that hold state are made once and
// shared; the monitors and the hotkey service are made for their single owner. The recording and
// recognition engines come from modules loaded on their first use (EngineModule says where they
// are looked for). Main thread.
class PlatformServices final : public InputPlatform,
                               public CapturePlatform,
                               public ClipboardPlatform,
                               public EnginePlatform,
                               public NotificationPlatform,
                               public DesktopPlatform {
public:
    explicit PlatformServices(const QProcessEnvironment& environment);
    ~PlatformServices() override;
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    bool usesX11() const { return m_x11; }

    // Before any service is made: what the process entry asks of the desktop (StartupPlatform).
    static bool endUnresponsiveCopy(
        qint64 processId, const std::function<bool()>& stillIdentified, double forceAfterSeconds);
    // The process holding a lock on the file open as `descriptor`, as the kernel tells.
    static std::optional<qint64> fileLockHolder(int descriptor);
    // Whether another copy of Ombril holds a lock on a file it opened as one of `paths` name it
    // (the same folder, whatever path leads to it, and the same name), that file since removed or
    // replaced, or still there. Only a copy of Ombril takes its lock: no other program's open
    // files are read.
    static bool otherCopyHoldsLockOpenedAs(const QStringList& paths);
    static bool notifyStartFailure(const QString& summary, const QString& body);
    static bool displayAnswers(const QString& displayName);
    // A look at whether a process's main thread gets anywhere: each call answers whether it ran,
    // was woken or waits for the disk since the last call (its making, at first).
    static std::function<bool()> processProgressWatch(qint64 processId);

    std::unique_ptr<HotkeyService> makeHotkeyService() override;
    std::unique_ptr<ModifierTapMonitoring> makeModifierTapMonitor() override;
    std::unique_ptr<ModifierDoubleTapMonitoring> makeDoubleTapMonitor(
        std::function<GlobalTriggerModifierSet()> excludedModifiers) override;
    std::shared_ptr<PanelActivation> panelActivation() override;
    std::shared_ptr<KeyboardInputSources> inputSources() override;
    std::function<bool()> escapeKeyProbe() override;
    std::unique_ptr<EscapeKeyWatch> makeEscapeKeyWatch() override;
    std::shared_ptr<InjectedKeyLedger> injectedKeyLedger() override;

    std::shared_ptr<ScreenCapturing> makeScreenCapturer(
        std::shared_ptr<ScreenCaptureContext> context) override;
    std::function<CaptureDisplaySnapshotSet()> displayFreeze() override;
    std::function<QList<CaptureOverlayWindowCandidate>()> windowCandidates() override;
    std::function<QList<quint64>(const QList<quint64>&)> shownWindows() override;
    std::shared_ptr<TransientCaptureInput> transientCaptureInput() override;
    CaptureDisplaySnapshotSet selectionBackdrop() override;
    std::function<void()> ownEscapeTap() override;
    std::function<QString(quint64)> inputGrabHolder() override;
    CaptureKeyboardHolderQueries keyboardHolder() override;
    std::function<QList<QPoint>(quint64 time)> pointerPixels() override;
    std::function<void()> captureSound() override;

    QClipboard* applicationClipboard() const override;
    std::shared_ptr<ClipboardPasteboard> pasteboard() override;
    std::shared_ptr<ClipboardAccessing> clipboardAccess() override;
    AutoPasteKeyPosting& autoPasteKeyPoster() override;
    const AutoPasteAccessibilityTrustChecking& autoPasteTrustChecker() override;
    AutoPasteTargetWindows& autoPasteTargetWindows() override;

    std::shared_ptr<ScreenRecorder> screenRecorder() override;
    std::shared_ptr<GifExporting> gifExporter() override;
    std::shared_ptr<TextRecognizing> textRecognizer() override;
    void warmUpTextRecognition() override;
    static constexpr std::chrono::minutes textRecognitionIdleRelease { 3 };
    std::shared_ptr<BarcodeRecognizing> barcodeRecognizer() override;

    std::shared_ptr<ExpiryNotificationCenter> notificationCenter() override;
    void connectNotificationActivations(
        QObject* context, std::function<void(const QString&, const QString&)> activated) override;
    void connectClockChanges(QObject* context, std::function<void()> changed) override;
    void rearmNotifications() override;

    std::unique_ptr<WideTrayItem> makeWideTrayItem() override;
    std::shared_ptr<StickyWindows> stickyWindows() override;
    FocusReturning& focusReturner() override;
    WindowArranging& windowArranger() override;
    FocusedWindowLocating& focusedWindowLocator() override;
    KeepAwakeSwitching& keepAwake() override;
    DesktopIconsSwitching& desktopIcons() override;
    ReducedMotionSetting& reducedMotion() override;
    PathRevealing& pathRevealer() override;
    DesktopCapabilityProbing& desktopCapabilities() override;
    std::shared_ptr<RunningAppControlling> runningApps() override;
    RunningApplicationsAccess runningApplications(const QString& selfBundlePath) override;
    std::shared_ptr<URLOpening> urlOpener() override;
    std::shared_ptr<ShellScriptRunning> makeScriptRunner(
        std::function<void(const QString&)> showFailure) override;
    ClockWatching& clockWatcher() override;
    SystemStatsReaders systemStatsReaders() override;
    QList<StaleSiblingPolicy::RunningCopy> runningCopies(
        const QString& programName, const QString& dataFolder) override;
    void terminateProcesses(
        const QList<qint64>& processIds, double forceAfterSeconds, std::function<void()> allEnded) override;

private:
    std::shared_ptr<X11ModifierInputSource> modifierInputSource();
    std::shared_ptr<DesktopClipboard> clipboard();
    void makeAutoPasteKeys();
    // The engine module `name`, loaded when one of its engines is first made.
    std::shared_ptr<EngineModule> engineModule(std::shared_ptr<EngineModule>& slot, const char* name);

    const QProcessEnvironment m_environment;
    const bool m_desktop;
    const bool m_x11;
    std::shared_ptr<X11KeyboardHandoff> m_keyboardHandoff;
    std::shared_ptr<X11KeyboardWatchdog> m_keyboardWatchdog;
    std::shared_ptr<X11ModifierInputSource> m_modifierInputSource;
    std::shared_ptr<PanelActivation> m_panelActivation;
    std::shared_ptr<StickyWindows> m_stickyWindows;
    std::shared_ptr<KeyboardInputSources> m_inputSources;
    std::unique_ptr<FocusReturning> m_focusReturner;
    std::unique_ptr<WindowArranging> m_windowArranger;
    std::unique_ptr<FocusedWindowLocating> m_focusedWindowLocator;
    std::unique_ptr<KeepAwakeSwitching> m_keepAwake;
    std::unique_ptr<DesktopIconsSwitching> m_desktopIcons;
    std::unique_ptr<ReducedMotionSetting> m_reducedMotion;
    std::shared_ptr<URLOpening> m_urlOpener;
    std::unique_ptr<WorkspaceOpener> m_folderOpener; // the revealer's; outlives it
    std::unique_ptr<PathRevealing> m_pathRevealer;
    std::unique_ptr<DesktopCapabilityProbing> m_desktopCapabilities;
    std::shared_ptr<DesktopClipboard> m_clipboard;
    std::shared_ptr<RunningAppControlling> m_runningApps;
    std::unique_ptr<X11PasteKeyPoster> m_x11PasteKeys;
    std::unique_ptr<AutoPasteKeyPosting> m_unavailablePasteKeys;
    std::unique_ptr<AutoPasteAccessibilityTrustChecking> m_unavailablePasteTrust;
    std::unique_ptr<AutoPasteTargetWindows> m_autoPasteTargetWindows;
    std::shared_ptr<EngineModule> m_mediaModule;
    std::shared_ptr<EngineModule> m_recognitionModule;
    std::shared_ptr<ScreenRecorder> m_screenRecorder;
    std::shared_ptr<TextRecognizing> m_textRecognizer;
    std::unique_ptr<WarmTextRecognition> m_warmTextRecognition;
    std::unique_ptr<SameUserProcesses> m_siblings;
    std::shared_ptr<ExpiryNotificationCenter> m_notificationCenter;
    std::shared_ptr<FreedesktopNotificationCenter> m_freedesktopNotifications;
    std::unique_ptr<ClockWatching> m_clockWatcher;
    std::shared_ptr<InjectedKeyLedger> m_injectedKeys;
    std::shared_ptr<CanberraCaptureSound> m_captureSound;
    std::shared_ptr<X11DisplayFreezer> m_displayFreezer;
    std::shared_ptr<X11EscapeKeyTap> m_escapeTap;
};

} // namespace quorvel
