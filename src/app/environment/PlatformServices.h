#pragma once

#include "core/appmemory/RunningApplicationsAccess.h"
#include "core/execution/ScreenCaptureTool.h"
#include "core/shell/StaleSiblingPolicy.h"
#include "core/status/SystemStatsReaders.h"
#include "core/triggers/GlobalTriggerModifierSet.h"

#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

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
class HotkeyService;
class InjectedKeyLedger;
class KeepAwakeSwitching;
class KeyboardInputSources;
class ModifierDoubleTapMonitoring;
class ModifierTapMonitoring;
class PanelActivation;
class PathRevealing;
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
class X11AutoPasteTargetWindows;
class X11DisplayFreezer;
class X11EscapeKeyTap;
class X11KeyboardHandoff;
class X11KeyboardWatchdog;
class X11ModifierInputSource;
class X11PasteKeyPoster;

// The one place that picks, for every platform service the application uses, the Linux adapter
// or the unavailable one. The X11 adapters serve on an X11 display; the desktop's own services
// (D-Bus, its handlers, text recognition) serve anywhere. QUORVEL_PLATFORM=unavailable forces
// every unavailable service (tests, and desktops this build cannot serve). Services that hold
// state are made once and shared; the monitors and the hotkey service are made for their single
// owner. The recording and recognition engines come from modules loaded on their first use
// (EngineModule says where they are looked for). Main thread.
class PlatformServices {
public:
    explicit PlatformServices(const QProcessEnvironment& environment);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    bool usesX11() const { return m_x11; }

    std::unique_ptr<HotkeyService> makeHotkeyService();
    // The statistics tile's wide tray item: the XEmbed one on X11 unless a StatusNotifierItem
    // host draws the tray icons, which cannot hold an item wider than tall.
    std::unique_ptr<WideTrayItem> makeWideTrayItem();
    std::unique_ptr<ModifierTapMonitoring> makeModifierTapMonitor();
    // `excludedModifiers`: the modifiers whose single tap already does something.
    std::unique_ptr<ModifierDoubleTapMonitoring> makeDoubleTapMonitor(
        std::function<GlobalTriggerModifierSet()> excludedModifiers);
    std::shared_ptr<PanelActivation> panelActivation();
    // Floating windows that stay on every virtual desktop.
    std::shared_ptr<StickyWindows> stickyWindows();
    std::shared_ptr<KeyboardInputSources> inputSources();
    FocusReturning& focusReturner();
    WindowArranging& windowArranger();
    KeepAwakeSwitching& keepAwake();
    DesktopIconsSwitching& desktopIcons();
    PathRevealing& pathRevealer();
    // What the session offers in place of privacy permissions; nothing offered off X11.
    DesktopCapabilityProbing& desktopCapabilities();
    // Whether the key is held right now, for badges that never take the focus; an empty
    // function when that cannot be known.
    std::function<bool()> escapeKeyProbe();

    // The system clipboard as the history, the actions and the executor see it: one adapter,
    // one change count. Without a clipboard (no GUI application) nothing is offered.
    QClipboard* applicationClipboard() const;
    std::shared_ptr<ClipboardPasteboard> pasteboard();
    std::shared_ptr<ClipboardAccessing> clipboardAccess();

    // Screenshots: on X11 the capture service over the display freeze, the window list and the
    // window pictures, with the application's side from `context`; elsewhere the unavailable one.
    std::shared_ptr<ScreenCapturing> makeScreenCapturer(std::shared_ptr<ScreenCaptureContext> context);
    // Freezes every display now, from the main thread (throws CaptureDisplaySnapshotError; always
    // refuses off X11), and lists the windows the overlay offers.
    std::function<CaptureDisplaySnapshotSet()> displayFreeze();
    std::function<QList<CaptureOverlayWindowCandidate>()> windowCandidates();
    // The menu pre-freeze's desktop events and transient windows; the unavailable one off X11.
    std::shared_ptr<TransientCaptureInput> transientCaptureInput();
    // What a region selection shows under the overlay: the live screen (an empty set) where a
    // compositor blends the overlay over it, else every display frozen now, since an unblended
    // overlay would hide the screen. Empty off X11. Throws CaptureDisplaySnapshotError.
    CaptureDisplaySnapshotSet selectionBackdrop();
    // Sends one Escape press and release as our own input (noted in the injected key ledger), to
    // close a menu of another application that keeps the keyboard grab the overlay needs. Does
    // nothing off X11.
    std::function<void()> ownEscapeTap();
    // Plays the capture sound; empty where the desktop has no sound.
    std::function<void()> captureSound();

    std::shared_ptr<RunningAppControlling> runningApps();
    // The paste keystroke (Ctrl+V through XTEST), whether it can be sent (XTEST present), and
    // the target's windows (EWMH active window). Made on first use; unavailable off X11.
    AutoPasteKeyPosting& autoPasteKeyPoster();
    const AutoPasteAccessibilityTrustChecking& autoPasteTrustChecker();
    AutoPasteTargetWindows& autoPasteTargetWindows();
    // The screen grabber and movie writer, from the media module loaded by the first start;
    // refuses every start off X11 or without the module.
    std::shared_ptr<ScreenRecorder> screenRecorder();
    // Movies to looping GIFs, from the media module; needs no display.
    std::shared_ptr<GifExporting> gifExporter();
    // The running applications as the resource window lists them; `selfBundlePath` is never
    // asked to quit. Nothing runs off X11.
    RunningApplicationsAccess runningApplications(const QString& selfBundlePath);
    // Text and QR code recognition from the recognition module, which the first warm-up or
    // recognition loads; without it, recognition is unavailable.
    std::shared_ptr<TextRecognizing> textRecognizer();
    // Loads the recognition engine on a background thread, when recognition becomes likely; it is
    // unloaded again after `textRecognitionIdleRelease` without use.
    void warmUpTextRecognition();
    static constexpr std::chrono::minutes textRecognitionIdleRelease { 3 };
    std::shared_ptr<BarcodeRecognizing> barcodeRecognizer();
    // With QUORVEL_OPEN_LOG set, URLs are written there instead of opened.
    std::shared_ptr<URLOpening> urlOpener();
    // `showFailure` tells the user about a background script that failed.
    std::shared_ptr<ShellScriptRunning> makeScriptRunner(std::function<void(const QString&)> showFailure);

    // The desktop's notification server with our own pending reminders; an unavailable centre
    // where there is no session bus.
    std::shared_ptr<ExpiryNotificationCenter> notificationCenter();
    // Checked clicks on our notifications (identifier, action key), delivered to `context`'s thread.
    void connectNotificationActivations(
        QObject* context, std::function<void(const QString&, const QString&)> activated);
    // A resume from suspend or a change of time zone; never where nothing can tell.
    void connectClockChanges(QObject* context, std::function<void()> changed);
    // Sends the reminders that came due while timers could not see the clock, and re-arms.
    void rearmNotifications();

    // Resume from sleep, a set clock, a new time zone: one watcher for every wall-clock deadline.
    ClockWatching& clockWatcher();
    // The kernel's counters; the same on every desktop.
    SystemStatsReaders systemStatsReaders();
    // Other copies of this program on the same data folder, and asking them to quit.
    QList<StaleSiblingPolicy::RunningCopy> runningCopies(
        const QString& programName, const QString& dataFolder);
    void terminateProcesses(const QList<qint64>& processIds, double forceAfterSeconds);
    // Before anything else runs: ends the copy of ours that holds the instance but does not
    // answer, and waits for it (at most about `forceAfterSeconds` + 1 s).
    static bool endUnresponsiveCopy(qint64 processId, double forceAfterSeconds);
    // A desktop notification for a start that failed before any window exists.
    static bool notifyStartFailure(const QString& summary, const QString& body);

    // Keys this application types itself: whatever injects keys notes them here, and the
    // modifier gestures leave them out.
    std::shared_ptr<InjectedKeyLedger> injectedKeyLedger();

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
    std::unique_ptr<KeepAwakeSwitching> m_keepAwake;
    std::unique_ptr<DesktopIconsSwitching> m_desktopIcons;
    std::shared_ptr<URLOpening> m_urlOpener;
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
