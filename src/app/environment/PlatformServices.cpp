/*
 * Hands out the services the application needs from the desktop session, and an Unavailable
 * implementation or an empty function where the session cannot serve them. Two flags fixed in the
 * constructor drive the choice: m_desktop, which the environment can switch off, and the stricter
 * m_x11, which also needs a working X11 session. Many services are built on first request and kept
 * in a member, so callers share one instance and the first decision stands; others are built anew
 * for each call. Several adapters are tied together by shared objects such as the modifier input
 * source, the injected key ledger, the keyboard handoff and the engine modules. References handed
 * out stay valid only as long as this object lives.
 */
#include "app/environment/PlatformServices.h"

#include "core/actions/UnavailableRunningAppController.h"
#include "core/capture/CaptureDisplaySnapshotError.h"
#include "core/capture/TransientCaptureInput.h"
#include "core/clipboard/AutoPasteAccessibilityTrustChecking.h"
#include "core/clipboard/AutoPasteKeyPosting.h"
#include "core/clipboard/AutoPasteTargetWindows.h"
#include "core/execution/URLOpening.h"
#include "core/execution/UnavailableBarcodeRecognizer.h"
#include "core/execution/UnavailableScreenCapturer.h"
#include "core/execution/UnavailableShellScriptRunner.h"
#include "core/execution/UnavailableTextRecognizer.h"
#include "core/expiry/UnavailableExpiryNotificationCenter.h"
#include "core/recording/UnavailableScreenRecorder.h"
#include "core/shell/DesktopCapabilities.h"
#include "core/shell/DesktopIconsSwitching.h"
#include "core/shell/KeepAwakeSwitching.h"
#include "core/shell/PathRevealing.h"
#include "core/shell/ReducedMotionReading.h"
#include "core/shell/ReducedMotionSetting.h"
#include "core/shell/WideTrayItem.h"
#include "core/shell/WindowArranging.h"
#include "core/triggers/HotkeyService.h"
#include "core/triggers/InjectedKeyLedger.h"
#include "core/triggers/KeyboardInputSources.h"
#include "core/triggers/ModifierMonitoring.h"
#include "core/windows/FocusReturnTarget.h"
#include "core/windows/FocusedWindowLocating.h"
#include "core/windows/PanelWindow.h"
#include "core/windows/StickyWindows.h"
#include "platform/clipboard/DesktopClipboard.h"
#include "platform/dbus/DesktopInputSources.h"
#include "platform/dbus/DesktopNotice.h"
#include "platform/dbus/FreedesktopNotificationCenter.h"
#include "platform/dbus/KeepAwakeService.h"
#include "platform/dbus/SystemClockWatcher.h"
#include "platform/desktop/CanberraCaptureSound.h"
#include "platform/desktop/DesktopIconsSwitch.h"
#include "platform/desktop/DesktopReducedMotion.h"
#include "platform/desktop/LoggingOpener.h"
#include "platform/desktop/PathRevealer.h"
#include "platform/desktop/SessionCapabilityProbe.h"
#include "platform/desktop/SystemShellScriptRunner.h"
#include "platform/desktop/WorkspaceOpener.h"
#include "platform/modules/EngineModule.h"
#include "platform/modules/EngineModuleEntryPoints.h"
#include "platform/modules/ModuleBarcodeRecognizer.h"
#include "platform/modules/ModuleGifExporter.h"
#include "platform/modules/ModuleScreenRecorder.h"
#include "platform/modules/ModuleTextRecognizer.h"
#include "platform/modules/WarmTextRecognition.h"
#include "platform/proc/FileLockHolders.h"
#include "platform/proc/LiveSystemStatsReaders.h"
#include "platform/proc/ProcessProgress.h"
#include "platform/proc/SameUserProcesses.h"
#include "platform/x11/X11AutoPasteTargetWindows.h"
#include "platform/x11/X11DisplayFreezer.h"
#include "platform/x11/X11DisplayProbe.h"
#include "platform/x11/X11EscapeKeyTap.h"
#include "platform/x11/X11EscapeKeyWatch.h"
#include "platform/x11/X11FocusReturner.h"
#include "platform/x11/X11FocusedWindowLocator.h"
#include "platform/x11/X11GrabProbe.h"
#include "platform/x11/X11HotkeyService.h"
#include "platform/x11/X11KeyState.h"
#include "platform/x11/X11KeyboardGuardProcess.h"
#include "platform/x11/X11KeyboardHandoff.h"
#include "platform/x11/X11KeyboardHolder.h"
#include "platform/x11/X11KeyboardWatchdog.h"
#include "platform/x11/X11ModifierDoubleTapMonitor.h"
#include "platform/x11/X11ModifierInputSource.h"
#include "platform/x11/X11ModifierTapMonitor.h"
#include "platform/x11/X11PanelActivation.h"
#include "platform/x11/X11PasteKeyPoster.h"
#include "platform/x11/X11PointerPixels.h"
#include "platform/x11/X11Properties.h"
#include "platform/x11/X11RunningAppController.h"
#include "platform/x11/X11RunningApplications.h"
#include "platform/x11/X11ShownWindows.h"
#include "platform/x11/X11StickyWindows.h"
#include "platform/x11/X11TransientCaptureInput.h"
#include "platform/x11/X11WideTrayItem.h"
#include "platform/x11/X11WindowArranger.h"
#include "platform/x11/X11WindowImageProvider.h"
#include "platform/x11/X11WindowList.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>

namespace quorvel {
namespace {

constexpr const char* platformVariable = "QUORVEL_PLATFORM";
// A test hook: modifier presses injected through XTEST (xdotool) count as physical ones.
constexpr const char* acceptSyntheticModifiersVariable = "QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS";

// Only the exact value "unavailable" switches the services off; an unset variable or any other
// text leaves them on.
bool forcedUnavailable(const QProcessEnvironment& environment)
{
    return environment.value(QLatin1StringView(platformVariable)) == QStringLiteral("unavailable");
}

// The platform name is known only once the QGuiApplication exists. Under a Wayland session the
// name is not "xcb", so the answer is false there even if an X server could be reached.
bool runsOnX11()
{
    return QGuiApplication::platformName() == QStringLiteral("xcb")
        && X11Properties::ofApplication().has_value();
}

// The service, made on first use: the adapter where it can serve, else the unavailable one.
template <typename Adapter, typename Unavailable, typename Pointer> auto& madeOnce(Pointer& slot, bool serves)
{
    // The serves flag counts only on the first call; later calls return what is in the slot,
    // whatever they pass. reset() with a raw pointer lets the same template fill unique_ptr and
    // shared_ptr slots.
    if (!slot) {
        if (serves)
            slot.reset(new Adapter);
        else
            slot.reset(new Unavailable);
    }
    return *slot;
}

} // namespace

// m_x11 reads m_desktop, so m_desktop must be declared first in the class, since members are
// initialized in declaration order. With QUORVEL_PLATFORM=unavailable the && stops early and X11
// is not even probed. The flags are not computed again, so the application object has to exist
// before this one is built.
PlatformServices::PlatformServices(const QProcessEnvironment& environment)
    : m_environment(environment)
    , m_desktop(!forcedUnavailable(environment))
    , m_x11(m_desktop && runsOnX11())
{
    if (m_x11) {
        // Both objects go to the hotkey service and to the panel activation, which must work on
        // the same pair. Without X11 they stay null, and no code below passes them on in that
        // case.
        m_keyboardHandoff = std::make_shared<X11KeyboardHandoff>();
        m_keyboardWatchdog = std::make_shared<X11KeyboardWatchdog>(X11KeyboardGuardProcess::start());
    }
}

// Defaulted here and not in the header, because deleting through a unique_ptr needs the complete
// type, and the includes above supply it.
PlatformServices::~PlatformServices() = default;

// Not cached: each call tries to create a service of its own. create() may give null even on X11,
// and then the unavailable service is returned, so the caller always gets an object.
std::unique_ptr<HotkeyService> PlatformServices::makeHotkeyService()
{
    if (m_x11) {
        if (std::unique_ptr<X11HotkeyService> hotkeys
            = X11HotkeyService::create(m_keyboardHandoff, m_keyboardWatchdog))
            return hotkeys;
    }
    return std::make_unique<UnavailableHotkeyService>();
}

std::unique_ptr<WideTrayItem> PlatformServices::makeWideTrayItem()
{
    // The toolkit hands its tray icons to such a host whenever one is registered.
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    // A missing bus interface counts as no host, and so does a failed query, because the reply
    // then yields the default value false. The question is asked again on each call.
    const bool notifierHost
        = bus && bus->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value();
    // The wide item is tried only without a notifier host. If open() gives null, the unavailable
    // item is returned as well.
    if (m_x11 && !notifierHost) {
        if (std::unique_ptr<X11WideTrayItem> item = X11WideTrayItem::open())
            return item;
    }
    return std::make_unique<UnavailableWideTrayItem>();
}

// The one source behind the tap monitors, the Escape watch and the transient capture input. The
// result is null without X11 or when create() fails, so callers test it. A failure is not
// remembered: the slot stays empty and the next call tries again.
std::shared_ptr<X11ModifierInputSource> PlatformServices::modifierInputSource()
{
    if (m_x11 && !m_modifierInputSource) {
        // Only the exact value "1" turns the hook on. It is read when the source is created, while
        // transientCaptureInput() reads the same variable again for its own object.
        const bool acceptSynthetic
            = m_environment.value(QLatin1StringView(acceptSyntheticModifiersVariable)) == QStringLiteral("1");
        m_modifierInputSource = X11ModifierInputSource::create(acceptSynthetic, injectedKeyLedger());
    }
    return m_modifierInputSource;
}

// The source reads this ledger and ownEscapeTap() writes to it, so both must get the same
// instance. It is plain bookkeeping and is therefore made without asking for X11.
std::shared_ptr<InjectedKeyLedger> PlatformServices::injectedKeyLedger()
{
    if (!m_injectedKeys)
        m_injectedKeys = std::make_shared<InjectedKeyLedger>();
    return m_injectedKeys;
}

std::unique_ptr<ModifierTapMonitoring> PlatformServices::makeModifierTapMonitor()
{
    if (std::shared_ptr<X11ModifierInputSource> source = modifierInputSource())
        return std::make_unique<X11ModifierTapMonitor>(std::move(source));
    return std::make_unique<UnavailableModifierTapMonitor>();
}

std::unique_ptr<ModifierDoubleTapMonitoring> PlatformServices::makeDoubleTapMonitor(
    std::function<GlobalTriggerModifierSet()> excludedModifiers)
{
    // A new monitor for each call, on top of the shared source. The excludedModifiers function is
    // passed on unevaluated, so the monitor can ask for the current set; without a source it is
    // dropped.
    if (std::shared_ptr<X11ModifierInputSource> source = modifierInputSource())
        return std::make_unique<X11ModifierDoubleTapMonitor>(std::move(source), std::move(excludedModifiers));
    return std::make_unique<UnavailableModifierDoubleTapMonitor>();
}

std::shared_ptr<PanelActivation> PlatformServices::panelActivation()
{
    // The explicit shared_ptr conversion gives both arms of the conditional a common type. The
    // handoff and the watchdog are the ones the hotkey service received.
    if (!m_panelActivation) {
        m_panelActivation = m_x11 ? std::shared_ptr<PanelActivation>(
                                X11PanelActivation::create(m_keyboardHandoff, m_keyboardWatchdog))
                                  : std::make_shared<UnavailablePanelActivation>();
    }
    return m_panelActivation;
}

std::shared_ptr<StickyWindows> PlatformServices::stickyWindows()
{
    if (!m_stickyWindows)
        m_stickyWindows = m_x11 ? X11StickyWindows::create() : std::make_shared<UnavailableStickyWindows>();
    return m_stickyWindows;
}

std::shared_ptr<KeyboardInputSources> PlatformServices::inputSources()
{
    // Depends on m_desktop and not on m_x11, so a session on another windowing system gets the
    // real adapter too.
    if (!m_inputSources)
        m_inputSources
            = m_desktop ? DesktopInputSources::create() : std::make_shared<UnavailableKeyboardInputSources>();
    return m_inputSources;
}

FocusReturning& PlatformServices::focusReturner()
{
    if (!m_focusReturner)
        m_focusReturner = m_x11 ? X11FocusReturner::create() : std::make_unique<UnavailableFocusReturner>();
    return *m_focusReturner;
}

ClockWatching& PlatformServices::clockWatcher()
{
    // Made without any check of the session; connectClockChanges() does that check before it comes
    // here.
    if (!m_clockWatcher)
        m_clockWatcher = std::make_unique<SystemClockWatcher>();
    return *m_clockWatcher;
}

WindowArranging& PlatformServices::windowArranger()
{
    return madeOnce<X11WindowArranger, UnavailableWindowArranger>(m_windowArranger, m_x11);
}

FocusedWindowLocating& PlatformServices::focusedWindowLocator()
{
    return madeOnce<X11FocusedWindowLocator, UnavailableFocusedWindowLocator>(m_focusedWindowLocator, m_x11);
}

KeepAwakeSwitching& PlatformServices::keepAwake()
{
    // Lives as long as the process: its inhibitions end with the process at the latest.
    return madeOnce<KeepAwakeService, UnavailableKeepAwake>(m_keepAwake, m_desktop);
}

DesktopIconsSwitching& PlatformServices::desktopIcons()
{
    if (!m_desktopIcons) {
        // The variable's whole text goes to desktopNamed(). A desktop it maps to none gets the
        // unavailable switch, even in a working session.
        const DesktopIconsSwitch::Desktop desktop
            = DesktopIconsSwitch::desktopNamed(m_environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")));
        if (m_desktop && desktop != DesktopIconsSwitch::Desktop::none)
            m_desktopIcons = std::make_unique<DesktopIconsSwitch>(desktop);
        else
            m_desktopIcons = std::make_unique<UnavailableDesktopIcons>();
    }
    return *m_desktopIcons;
}

ReducedMotionSetting& PlatformServices::reducedMotion()
{
    // The files to read are worked out from the environment given to the constructor, not from the
    // live process environment.
    if (!m_reducedMotion) {
        if (m_desktop)
            m_reducedMotion = std::make_unique<DesktopReducedMotion>(
                ReducedMotionReading::kdeGlobalsFiles(m_environment));
        else
            m_reducedMotion = std::make_unique<UnavailableReducedMotion>();
    }
    return *m_reducedMotion;
}

DesktopCapabilityProbing& PlatformServices::desktopCapabilities()
{
    if (!m_desktopCapabilities) {
        if (m_x11)
            m_desktopCapabilities = std::make_unique<SessionCapabilityProbe>(m_environment);
        else
            m_desktopCapabilities = std::make_unique<UnavailableDesktopCapabilityProbe>();
    }
    return *m_desktopCapabilities;
}

PathRevealing& PlatformServices::pathRevealer()
{
    if (!m_pathRevealer) {
        // Revealing is no binding's opening: it never goes to the open log.
        if (m_desktop) {
            // The opener comes first because the revealer takes it by reference. It is kept in a
            // member so that it stays alive along with the revealer.
            m_folderOpener = std::make_unique<WorkspaceOpener>();
            m_pathRevealer = std::make_unique<PathRevealer>(
                *m_folderOpener, m_environment.value(QStringLiteral("QUORVEL_REVEAL_LOG")));
        } else {
            m_pathRevealer = std::make_unique<UnavailablePathRevealer>();
        }
    }
    return *m_pathRevealer;
}

// Leaves exactly one of two states: the X11 poster, which serves both as key poster and as trust
// checker, or the pair of unavailable objects. The guard makes the result final, so a failed
// create() is not tried again. Both accessors below call this first and rely on one side being
// set.
void PlatformServices::makeAutoPasteKeys()
{
    if (m_x11PasteKeys || m_unavailablePasteKeys)
        return;
    if (m_x11)
        m_x11PasteKeys = X11PasteKeyPoster::create();
    if (!m_x11PasteKeys) {
        m_unavailablePasteKeys = std::make_unique<UnavailableAutoPasteKeyPoster>();
        m_unavailablePasteTrust = std::make_unique<UnavailableAutoPasteTrustChecker>();
    }
}

AutoPasteKeyPosting& PlatformServices::autoPasteKeyPoster()
{
    makeAutoPasteKeys();
    // The cast is needed because the two arms have unrelated concrete types; it brings the first
    // one to the common interface.
    return m_x11PasteKeys ? static_cast<AutoPasteKeyPosting&>(*m_x11PasteKeys) : *m_unavailablePasteKeys;
}

const AutoPasteAccessibilityTrustChecking& PlatformServices::autoPasteTrustChecker()
{
    makeAutoPasteKeys();
    return m_x11PasteKeys ? static_cast<const AutoPasteAccessibilityTrustChecking&>(*m_x11PasteKeys)
                          : *m_unavailablePasteTrust;
}

AutoPasteTargetWindows& PlatformServices::autoPasteTargetWindows()
{
    if (!m_autoPasteTargetWindows) {
        // Two steps, because create() may give null on X11 too; the second test covers that case
        // and the session without X11 together.
        if (m_x11)
            m_autoPasteTargetWindows = X11AutoPasteTargetWindows::create();
        if (!m_autoPasteTargetWindows)
            m_autoPasteTargetWindows = std::make_unique<UnavailableAutoPasteTargetWindows>();
    }
    return *m_autoPasteTargetWindows;
}

// Without X11 the returned function is empty. Callers must test it, since calling an empty
// std::function throws.
std::function<bool()> PlatformServices::escapeKeyProbe()
{
    return m_x11 ? X11KeyState::escapeHeldProbe() : std::function<bool()>();
}

std::unique_ptr<EscapeKeyWatch> PlatformServices::makeEscapeKeyWatch()
{
    if (std::shared_ptr<X11ModifierInputSource> source = modifierInputSource())
        return std::make_unique<X11EscapeKeyWatch>(std::move(source));
    return std::make_unique<UnavailableEscapeKeyWatch>();
}

// Null when the services are switched off. clipboard() passes this result on as it is, so a
// DesktopClipboard is built in either case.
QClipboard* PlatformServices::applicationClipboard() const
{
    return m_desktop ? DesktopClipboard::applicationClipboard() : nullptr;
}

// pasteboard() and clipboardAccess() return this same object under two interfaces, so state it
// keeps is common to both. Making a separate instance for one of them would split that state.
std::shared_ptr<DesktopClipboard> PlatformServices::clipboard()
{
    if (!m_clipboard)
        m_clipboard = std::make_shared<DesktopClipboard>(applicationClipboard());
    return m_clipboard;
}

std::shared_ptr<ClipboardPasteboard> PlatformServices::pasteboard()
{
    return clipboard();
}

std::shared_ptr<ClipboardAccessing> PlatformServices::clipboardAccess()
{
    return clipboard();
}

// A new tool for each call, but its freeze function leads to the shared freezer. Without X11 the
// context is not used.
std::shared_ptr<ScreenCapturing> PlatformServices::makeScreenCapturer(
    std::shared_ptr<ScreenCaptureContext> context)
{
    if (!m_x11)
        return std::make_shared<UnavailableScreenCapturer>();
    ScreenCaptureTool::Collaborators collaborators;
    collaborators.captureSnapshots = displayFreeze();
    collaborators.windowCandidates = windowCandidates();
    // A fresh provider for each picture, so nothing is carried over from one capture to the next.
    collaborators.windowImageProvider
        = [](quint32 windowID) { return X11WindowImageProvider().capture(windowID); };
    return std::make_shared<ScreenCaptureTool>(std::move(collaborators), std::move(context));
}

std::function<CaptureDisplaySnapshotSet()> PlatformServices::displayFreeze()
{
    // The returned function is never empty: without X11 it throws, and does so when called, not
    // when it is fetched. Callers therefore handle the error where they freeze.
    if (!m_x11)
        return []() -> CaptureDisplaySnapshotSet {
            throw CaptureDisplaySnapshotError(CaptureDisplaySnapshotError::Case::screenCaptureUnavailable);
        };
    if (!m_displayFreezer)
        m_displayFreezer = std::make_shared<X11DisplayFreezer>();
    // The function holds its own share of the freezer and does not refer to this object.
    return [freezer = m_displayFreezer] { return freezer->captureCurrentDisplays(); };
}

// Without X11 this still gives a function that can be called and returns an empty list, unlike
// shownWindows(), whose function is then empty and has to be tested.
std::function<QList<CaptureOverlayWindowCandidate>()> PlatformServices::windowCandidates()
{
    if (!m_x11)
        return [] { return QList<CaptureOverlayWindowCandidate>(); };
    return [] { return X11WindowList().windowCandidates(); };
}

std::function<QList<quint64>(const QList<quint64>&)> PlatformServices::shownWindows()
{
    if (!m_x11)
        return {};
    // The X11ShownWindows object is created once here and lives inside the function, so later
    // calls use the same one.
    return [windows = X11ShownWindows()](const QList<quint64>& asked) { return windows.stillShown(asked); };
}

std::shared_ptr<TransientCaptureInput> PlatformServices::transientCaptureInput()
{
    // Tied to the shared source, not to m_x11 alone: if the source cannot be created, the capture
    // gets the unavailable input even on X11.
    if (std::shared_ptr<X11ModifierInputSource> source = modifierInputSource()) {
        const bool acceptSynthetic
            = m_environment.value(QLatin1StringView(acceptSyntheticModifiersVariable)) == QStringLiteral("1");
        return std::make_shared<X11TransientCaptureInput>(std::move(source), acceptSynthetic);
    }
    return std::make_shared<UnavailableTransientCaptureInput>();
}

// An empty set means that no backdrop is needed or possible: a compositor runs, or there is no
// X11. Otherwise the first pair of parentheses fetches the freeze function and the second runs it
// at once. An exception from the freeze passes through to the caller.
CaptureDisplaySnapshotSet PlatformServices::selectionBackdrop()
{
    if (!m_x11 || X11WindowImageProvider::compositorRuns())
        return {};
    // The one freezer keeps its shared-memory picture between freezes.
    return displayFreeze()();
}

std::function<void()> PlatformServices::ownEscapeTap()
{
    if (m_x11 && !m_escapeTap)
        m_escapeTap = X11EscapeKeyTap::create();
    // A function that does nothing takes the place of a missing tap, so callers need no test. The
    // member stays empty, and a later call tries to create the tap again.
    if (!m_escapeTap)
        return [] {};
    return [tap = m_escapeTap, ledger = injectedKeyLedger()] {
        // The time is taken before the tap is sent, so the noted moment cannot be later than the
        // key events themselves.
        const double at = X11ModifierInputSource::now();
        if (const std::optional<quint32> keyCode = tap->tap()) {
            // Noted only when the tap reports a key code, once with true and once with false under
            // the same time. Without these two entries the input source would have nothing in the
            // ledger to recognise our own Escape by.
            ledger->noteSent(*keyCode, true, at);
            ledger->noteSent(*keyCode, false, at);
        }
    };
}

std::function<QString(quint64)> PlatformServices::inputGrabHolder()
{
    if (!m_x11)
        return {};
    // Its connection is opened at the first refusal, not before.
    return [probe = std::shared_ptr<X11GrabProbe>()](quint64 window) mutable {
        // The probe is kept in the function's own capture, hence mutable. Copies made before the
        // first call each open their own probe; copies made later share it. If create() gives
        // null, the next call tries again.
        if (!probe)
            probe = X11GrabProbe::create();
        // Window identifiers in X11 are 32 bits wide, so narrowing the value loses nothing.
        return probe ? probe->describe(quint32(window)) : QStringLiteral("no X server answers");
    };
}

CaptureKeyboardHolderQueries PlatformServices::keyboardHolder()
{
    if (!m_x11)
        return {};
    // Each query builds its own X11KeyboardHolder, so an answer does not rest on an earlier one.
    // Without X11 the default structure above is returned.
    return {
        .openMenu = []() -> std::optional<quint64> { return X11KeyboardHolder().openMenu(); },
        .focusedWindow = []() -> std::optional<quint64> { return X11KeyboardHolder().focusedWindow(); },
        .programOf = [](quint64 window) { return X11KeyboardHolder().programOf(quint32(window)); },
    };
}

std::function<QList<QPoint>(quint64 time)> PlatformServices::pointerPixels()
{
    if (!m_x11)
        return {};
    // Followed from the first capture on, for the rest of the run.
    static const auto pixels = std::make_shared<X11PointerPixels>();
    // The static belongs to the process and not to this object, so it outlives it. It is created
    // by the first call that gets past the X11 check, and the returned functions share it.
    return [watcher = pixels](quint64 time) { return watcher->at(time); };
}

std::function<void()> PlatformServices::captureSound()
{
    // The result is empty with the services off, so callers test it. Otherwise the beep is handed
    // to the sound object as a function it can call.
    if (!m_desktop)
        return {};
    if (!m_captureSound)
        m_captureSound = std::make_shared<CanberraCaptureSound>([] { QApplication::beep(); });
    return [sound = m_captureSound] { sound->play(); };
}

// madeOnce() is called only to fill the slot: it returns a reference, while callers here need a
// share in the ownership.
std::shared_ptr<RunningAppControlling> PlatformServices::runningApps()
{
    (void)madeOnce<X11RunningAppController, UnavailableRunningAppController>(m_runningApps, m_x11);
    return m_runningApps;
}

// The slot decides who shares a module: the recorder and the GIF exporter pass m_mediaModule, the
// text and barcode recognizers pass m_recognitionModule. The name matters only on the call that
// fills the slot, so a slot must always be used with the same name.
std::shared_ptr<EngineModule> PlatformServices::engineModule(
    std::shared_ptr<EngineModule>& slot, const char* name)
{
    if (!slot)
        slot
            = std::make_shared<EngineModule>(QString::fromLatin1(name), EngineModule::folders(m_environment));
    return slot;
}

std::shared_ptr<ScreenRecorder> PlatformServices::screenRecorder()
{
    if (!m_screenRecorder) {
        if (m_x11)
            m_screenRecorder = std::make_shared<ModuleScreenRecorder>(
                engineModule(m_mediaModule, EngineModuleEntryPoints::mediaModule));
        else
            m_screenRecorder = std::make_shared<UnavailableScreenRecorder>();
    }
    return m_screenRecorder;
}

// No check of the session and no caching: each call gives a new exporter on the shared media
// module, also with the services off.
std::shared_ptr<GifExporting> PlatformServices::gifExporter()
{
    return std::make_shared<ModuleGifExporter>(
        engineModule(m_mediaModule, EngineModuleEntryPoints::mediaModule));
}

// Built anew for each call. The functions in the result share ownership of the
// X11RunningApplications object, so it lives as long as one of those holding it. An object that
// reports itself unavailable is treated like a missing one.
RunningApplicationsAccess PlatformServices::runningApplications(const QString& selfBundlePath)
{
    auto applications = m_x11 ? std::make_shared<X11RunningApplications>() : nullptr;
    if (!applications || !applications->isAvailable())
        return RunningApplicationsAccess::none();
    return {
        X11RunningApplications::liveReaders(applications),
        [applications, selfBundlePath](const QString& bundlePath) {
            return applications->requestNormalQuit(bundlePath, selfBundlePath);
        },
        &X11RunningApplications::iconNameOf,
        [applications](const QString& bundlePath) { return applications->windowIcon(bundlePath); },
    };
}

std::shared_ptr<TextRecognizing> PlatformServices::textRecognizer()
{
    // One engine for the whole process (Chinese and English): it is large and slow to load.
    if (!m_textRecognizer) {
        if (m_desktop) {
            auto engine = std::make_shared<ModuleTextRecognizer>(
                engineModule(m_recognitionModule, EngineModuleEntryPoints::recognitionModule));
            // The warm-up object gets its copy of the pointer before the next line moves the
            // engine away; in the other order it would receive null. Both then work on the same
            // engine.
            m_warmTextRecognition = std::make_unique<WarmTextRecognition>(engine, textRecognitionIdleRelease);
            m_textRecognizer = std::move(engine);
        } else {
            m_textRecognizer = std::make_shared<UnavailableTextRecognizer>();
        }
    }
    return m_textRecognizer;
}

void PlatformServices::warmUpTextRecognition()
{
    (void)textRecognizer();
    // The call above has to come first, because it creates this member. It stays null with the
    // services off, and the warm-up then does nothing.
    if (m_warmTextRecognition)
        m_warmTextRecognition->warmUp();
}

// A new recognizer for each call is cheap to share out, as the module behind it is the one the
// text recognizer uses.
std::shared_ptr<BarcodeRecognizing> PlatformServices::barcodeRecognizer()
{
    if (m_desktop)
        return std::make_shared<ModuleBarcodeRecognizer>(
            engineModule(m_recognitionModule, EngineModuleEntryPoints::recognitionModule));
    return std::make_shared<UnavailableBarcodeRecognizer>();
}

std::shared_ptr<URLOpening> PlatformServices::urlOpener()
{
    if (m_urlOpener)
        return m_urlOpener;
    const QString log = m_environment.value(QStringLiteral("QUORVEL_OPEN_LOG"));
    // The log is checked before m_desktop and wins over it. With QUORVEL_OPEN_LOG set and
    // QUORVEL_PLATFORM=unavailable, the result is the LoggingOpener and not the unavailable one.
    if (!log.isEmpty()) {
        m_urlOpener = std::make_shared<LoggingOpener>(log);
    } else if (m_desktop) {
        // A bound application that already runs comes to the front instead of starting again.
        m_urlOpener = std::make_shared<WorkspaceOpener>([x11 = m_x11](const QString& desktopEntryPath) {
            return x11 && X11RunningAppController().activate(desktopEntryPath);
        });
    } else {
        m_urlOpener = std::make_shared<UnavailableURLOpener>();
    }
    return m_urlOpener;
}

std::shared_ptr<ShellScriptRunning> PlatformServices::makeScriptRunner(
    std::function<void(const QString&)> showFailure)
{
    // A new runner for each call, which takes over showFailure. The unavailable runner does not
    // receive it, so that callback is not used then.
    if (m_desktop)
        return std::make_shared<SystemShellScriptRunner>(std::move(showFailure));
    return std::make_shared<UnavailableShellScriptRunner>();
}

std::shared_ptr<ExpiryNotificationCenter> PlatformServices::notificationCenter()
{
    if (!m_notificationCenter) {
        // The bus is checked only while the slot is empty. If it is not connected at that moment,
        // the unavailable center stays for the life of this object.
        if (m_desktop && QDBusConnection::sessionBus().isConnected()) {
            m_freedesktopNotifications
                = std::make_shared<FreedesktopNotificationCenter>(QDBusConnection::sessionBus());
            // The same object is kept under two types: callers get the interface, while the
            // concrete pointer lets the two methods below reach the activated signal and rearm().
            m_notificationCenter = m_freedesktopNotifications;
        } else {
            m_notificationCenter = std::make_shared<UnavailableExpiryNotificationCenter>();
        }
    }
    return m_notificationCenter;
}

void PlatformServices::connectNotificationActivations(
    QObject* context, std::function<void(const QString&, const QString&)> activated)
{
    // Called for its side effect: without it the concrete pointer could still be null just because
    // nobody had asked for the center yet.
    notificationCenter();
    // The connection ends when context is destroyed. Each call adds another connection, so calling
    // twice with the same function would report an activation twice.
    if (m_freedesktopNotifications)
        QObject::connect(m_freedesktopNotifications.get(), &FreedesktopNotificationCenter::activated, context,
            std::move(activated));
}

void PlatformServices::connectClockChanges(QObject* context, std::function<void()> changed)
{
    // Leaves before clockWatcher() is reached, so no watcher is built when the services are off.
    if (!m_desktop)
        return;
    QObject::connect(&clockWatcher(), &ClockWatching::clockChanged, context, std::move(changed));
}

void PlatformServices::rearmNotifications()
{
    // Does not create the center: if none has been asked for, this does nothing.
    if (m_freedesktopNotifications)
        m_freedesktopNotifications->rearm();
}

SystemStatsReaders PlatformServices::systemStatsReaders()
{
    return LiveSystemStatsReaders::make();
}

QList<StaleSiblingPolicy::RunningCopy> PlatformServices::runningCopies(
    const QString& programName, const QString& dataFolder)
{
    return SameUserProcesses::runningCopies(programName, dataFolder);
}

// The program name is fixed here, while runningCopies() takes it from its caller. The same literal
// stands in otherCopyHoldsLockOpenedAs(), so the two have to change together.
bool PlatformServices::endUnresponsiveCopy(
    qint64 processId, const std::function<bool()>& stillIdentified, double forceAfterSeconds)
{
    return SameUserProcesses::endAndWait(
        processId, QStringLiteral("ombril"), stillIdentified, forceAfterSeconds);
}

std::optional<qint64> PlatformServices::fileLockHolder(int descriptor)
{
    return FileLockHolders::holderOf(descriptor);
}

bool PlatformServices::otherCopyHoldsLockOpenedAs(const QStringList& paths)
{
    // The predicate picks out processes that run the named program; one holder left in the list is
    // enough for true.
    return !FileLockHolders::holdersOfFilesAt(paths, [](qint64 processId) {
        return SameUserProcesses::runsProgram(processId, QStringLiteral("ombril"));
    }).isEmpty();
}

std::function<bool()> PlatformServices::processProgressWatch(qint64 processId)
{
    // One object serves all calls of the returned function and its copies, so what it keeps
    // between calls is common to them. Watching separately takes a second call of this method.
    auto progress = std::make_shared<ProcessProgress>(processId);
    return [progress] { return progress->advanced(); };
}

bool PlatformServices::notifyStartFailure(const QString& summary, const QString& body)
{
    // Goes directly to DesktopNotice and not through notificationCenter(), so reporting a failed
    // start does not create the center.
    return DesktopNotice::send(summary, body);
}

bool PlatformServices::displayAnswers(const QString& displayName)
{
    return X11DisplayProbe::answers(displayName);
}

void PlatformServices::terminateProcesses(
    const QList<qint64>& processIds, double forceAfterSeconds, std::function<void()> allEnded)
{
    // Asked once, at the start.
    m_siblings = std::make_unique<SameUserProcesses>();
    // Connected before terminate(), so a signal sent during that call is not missed. The object is
    // its own context, so the connection ends with it. A further call of this method replaces the
    // object and drops the earlier callback, so one request should finish before the next begins.
    QObject::connect(m_siblings.get(), &SameUserProcesses::allEnded, m_siblings.get(), std::move(allEnded));
    m_siblings->terminate(processIds, forceAfterSeconds);
}

} // namespace quorvel
