/*
 * Turns hotkey presses, modifier taps and double taps into panel toggles, searches, captures and
 * binding runs, and reports chords that were refused. The constructor wires the callbacks;
 * registerAtLaunch then registers the chords and starts the monitors. Refusals gather in two lists
 * and two flags, which feed the status line and the tray. A chord arrives from the hotkey service
 * or the event filter at handleHotkeyAction, which drops echoes of direct keys, and goes on to
 * runHotkeyAction, which clears leftover state before it dispatches. A key seen while a menu is
 * open joins at runHotkeyAction after an echo check of its own.
 */
#include "app/shell/TriggerController.h"

#include "app/bindings/BindingsWiring.h"
#include "app/capture/CapturePreFreeze.h"
#include "app/capture/CaptureWiring.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/InputPlatform.h"
#include "app/shell/BindingRunner.h"
#include "app/shell/TrayController.h"
#include "core/actions/BuiltInActionID.h"
#include "core/actions/BuiltInActions.h"
#include "core/actions/FeatureModuleID.h"
#include "core/capture/CaptureDiagnostics.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"
#include "core/shell/EventLog.h"
#include "core/triggers/HotkeyRegistrationReport.h"
#include "core/windows/PanelWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

namespace quorvel {
namespace {

constexpr double maximumModifierTapSeconds = 0.3;
// Timing diagnostics, recorded after the dispatch: when a grabbed key press was read, and the
// X server's time stamp of it (milliseconds of the server's monotonic clock, as nanoseconds).
constexpr QLatin1StringView hotkeyReceivedEvent { "hotkey.received" };
constexpr QLatin1StringView hotkeyServerTimeEvent { "hotkey.serverTime" };
constexpr const char* captureHotkeyRegistrationFailed = "Quorvel capture hotkey registration failed: ";
constexpr const char* directKeysUnavailable = "Quorvel: direct-trigger keys unavailable: ";
constexpr const char* searchHotkeysUnavailable = "Quorvel: search-entry hotkeys unavailable: ";

// Built-ins besides the captures whose keys act while an overlay or the picker is open.
const QSet<QString>& heldKeyboardToolIDs()
{
    // Built on the first call and kept, so the checks made on key presses cost only a lookup.
    static const QSet<QString> ids { BuiltInActionID::pickColor, BuiltInActionID::startScreenRecording,
        BuiltInActionID::startRegionScreenRecording, BuiltInActionID::pauseScreenRecording,
        BuiltInActionID::stopScreenRecording };
    return ids;
}

// Makes one request for each pair of key and independent entry set: two keys with two entry sets
// give four requests, the first key's two before the second's. No keys give an empty list, which
// the caller still hands to the hotkey service.
QList<DirectHotkeyRequest> directHotkeyRequests(const QStringList& keys, GlobalTriggerModifierSet selected)
{
    QList<DirectHotkeyRequest> requests;
    for (const QString& key : keys) {
        for (const GlobalTriggerModifierSet& entry : selected.independentEntrySets())
            requests.append({ key, entry });
    }
    return requests;
}

// The action as the capture log names it: its case, with the key of a direct key.
QString describe(const HotkeyAction& action)
{
    switch (action.kind()) {
    case HotkeyAction::Kind::runDirectKey:
        return QStringLiteral("runDirectKey(\"") + action.key() + QStringLiteral("\")");
    case HotkeyAction::Kind::openPanel:
        return QStringLiteral("openPanel");
    case HotkeyAction::Kind::openPanelSearch:
        return QStringLiteral("openPanelSearch");
    // Leaves the switch for the return below it. With no default label, a compiler that warns
    // about unhandled enumerators can point out a Kind added later.
    case HotkeyAction::Kind::openCaptureMode:
        break;
    }
    return QStringLiteral("openCaptureMode");
}

QString searchChordNames(const QList<GlobalTriggerModifierSet>& chords)
{
    QStringList names;
    for (const GlobalTriggerModifierSet chord : chords)
        names.append(HotkeyRegistrationReport::searchChordName(chord));
    return names.join(QStringLiteral(", "));
}

// Built-in actions go through the app's router, and the runner's signals drive the tray's working
// mark and failure text. The closure holds the services by reference, so they must outlive the
// runner.
std::unique_ptr<BindingRunner> makeRunner(AppServices& services, TrayController& tray)
{
    std::unique_ptr<BindingRunner> runner = BindingRunner::outsidePanel(services,
        [&services](const QString& builtInActionID, const std::optional<FocusReturnTarget>& target) {
            return services.router().runOrReportUnavailable(builtInActionID, target);
        });
    QObject::connect(runner.get(), &BindingRunner::workingChanged, &tray, &TrayController::setWorking);
    QObject::connect(runner.get(), &BindingRunner::failureChanged, &tray, &TrayController::setFailure);
    return runner;
}

} // namespace

TriggerController::TriggerController(
    SettingsModel& settings, InputPlatform& platform, AppEnvironment& environment, TrayController& tray)
    : m_settings(settings)
    , m_environment(environment)
    , m_tray(tray)
    , m_hotkeyService(platform.makeHotkeyService())
    , m_modifierTapMonitor(platform.makeModifierTapMonitor())
    // A modifier whose tap summons the panel cannot also run a double-tap action.
    , m_doubleTapMonitor(platform.makeDoubleTapMonitor([&settings] {
        // Evaluated at each call rather than stored, so a changed setting counts without making
        // the monitor again. The closure refers to the settings, which must outlive the monitor.
        return settings.modifierTapOpensPanel() ? settings.globalTriggerModifier()
                                                : GlobalTriggerModifierSet {};
    }))
    , m_bindingRunner(makeRunner(environment.services(), tray))
{
    struct Receipt {
        quint64 readAt = 0;
        quint64 serverTime = 0;
    };
    // Shared by the two closures below: the press observer fills it and the action callback reads
    // it. Each closure holds its own reference, so the storage lives as long as either of them.
    auto receipt = std::make_shared<Receipt>();
    // Both times are kept in nanoseconds. The server's milliseconds are widened to 64 bits before
    // the multiplication: 5000 ms becomes 5,000,000,000 ns, which no longer fits in 32 bits.
    m_hotkeyService->setPressObserver([receipt](quint32 serverTime) {
        *receipt = { EventLog::now(), quint64(serverTime) * 1000000 };
    });
    m_hotkeyService->setCallback([this, receipt](const HotkeyAction& action) {
        // Copied before the action runs, because a press observed while it is being handled would
        // overwrite the shared receipt.
        const Receipt received = *receipt;
        CaptureDiagnostics::shared().log(
            [&action]() -> QString { return QStringLiteral("x11 hotkey fired: ") + describe(action); });
        handleHotkeyAction(action);
        // Zero means that no press has been observed yet, so there is no timing to record.
        if (received.readAt != 0) {
            EventLog& log = m_environment.services().eventLog();
            log.record(hotkeyReceivedEvent, received.readAt);
            log.record(hotkeyServerTimeEvent, received.serverTime);
        }
    });
    // Must run before the first key is handled: the echo filter's times are read from this clock,
    // and the elapsed time of a timer that was not started is undefined.
    m_clock.start();
    connect(&environment.capture().preFreeze(), &CapturePreFreeze::menuHeldDirectKeyPressed, this,
        &TriggerController::runMenuHeldDirectKey);
    environment.bindings().setGlobalTriggerRegistrar(
        [this](const QStringList& keys) { return globalTriggersChanged(keys); });
    connect(&settings, &SettingsModel::didChange, this, &TriggerController::handleSettingsChanged);
    // On the application object the filter sees the events of every object in the main thread,
    // which is why eventFilter turns away unrelated events first.
    QCoreApplication::instance()->installEventFilter(this);
}

// Cuts the ways back into this object before its members go. QObject's own destructor would remove
// the filter and the connection too, but only after the hotkey service, the monitors and the
// runner are destroyed. The registrar is a plain closure over this object, so nothing but the
// empty one set here releases it. The environment must still be alive at this point.
TriggerController::~TriggerController()
{
    QCoreApplication::instance()->removeEventFilter(this);
    disconnect(
        &m_environment.capture().preFreeze(), &CapturePreFreeze::menuHeldDirectKeyPressed, this, nullptr);
    m_environment.bindings().setGlobalTriggerRegistrar({});
}

// The notice is stored first because registerChords reads it, and it stays stored, so
// registerChordsAgain takes it into account as well. The double-tap monitor is started here and
// not on a settings change; it learns of a new panel modifier through the closure given to it in
// the constructor.
void TriggerController::registerAtLaunch(const QString& startNotice)
{
    m_startNotice = startNotice;
    registerChords();
    configureModifierTapMonitor();
    (void)m_doubleTapMonitor->start([this](GlobalTriggerModifier modifier,
                                        std::optional<DoubleTapSide> side) { runDoubleTap(modifier, side); });
}

void TriggerController::registerChordsAgain()
{
    registerChords();
}

// With several startup messages only the last one is shown: of two, the second.
QString TriggerController::readyStatus() const
{
    const QStringList& messages = m_environment.bindings().startupMessages();
    return messages.isEmpty() ? L10n::tr(L10nKey::statusReady)
                              : L10n::tr(L10nKey::statusReadyFormat, messages.constLast());
}

// Tries every group of chords before it writes one joined status line, so a refusal in one group
// neither stops the others nor hides behind them. The outcome is filled in step by step, and
// launchStatus must come after all the steps.
void TriggerController::registerChords()
{
    HotkeyRegistrationReport::LaunchOutcome outcome;
    outcome.startupStatus = readyStatus();
    outcome.startNotice = m_startNotice;
    // The seeds in place of the user's bindings say what the panel now holds.
    outcome.startupStatusIsNews = m_environment.bindings().usedSeedFallback();
    // A refused panel chord arrives as an exception. It is caught here so that the capture, direct
    // and search chords are still registered.
    try {
        m_hotkeyService->registerPanelHotkey();
    } catch (const HotkeyRegistrationError& error) {
        SystemLog::write(SystemLog::hotkeyRegistrationFailed, QString::fromUtf8(error.what()));
        outcome.panelRefused = true;
    }
    // Kept beyond this call, since later changes to other chords rebuild the tray's whole list of
    // refusals from the members.
    m_panelRefused = outcome.panelRefused;
    // A screenshot module that is switched off counts as success, so it is not reported as a
    // refusal.
    outcome.captureRefused = !syncCaptureModeHotkey();
    BindingsWiring& bindings = m_environment.bindings();
    // The registrar keeps the failures with the bindings.
    outcome.unavailableDirectKeys = bindings.installTriggerResolver(bindings.bindingTriggerResolver());
    if (!outcome.unavailableDirectKeys.isEmpty())
        SystemLog::write(directKeysUnavailable, outcome.unavailableDirectKeys.join(QStringLiteral(", ")));
    // False keeps this step from writing its own status, which the joined line below covers.
    outcome.unavailableSearchChords = applySearchHotkeySettings(false);
    // Read only now: applySearchHotkeySettings has just worked this status out again from both
    // refusal lists.
    outcome.priorityStatus = m_priorityHotkeyStatus;
    outcome.anyChordRefusedForPriority
        = !m_unavailableDirectHotkeys.isEmpty() || !m_unavailableSearchHotkeys.isEmpty();
    const HotkeyRegistrationReport::StatusLine line = HotkeyRegistrationReport::launchStatus(outcome);
    setStatus(line.text, line.emphasised);
    showRefusedChords();
    m_environment.services().eventLog().record(EventLog::Event::hotkeysRegistered, EventLog::now());
}

// Hands over the complete set each time, not a difference, so a chord that has since been
// registered drops out of the tray's sign.
void TriggerController::showRefusedChords()
{
    m_tray.setRefusedChords(HotkeyRegistrationReport::refusedChordNames(
        m_panelRefused, m_captureRefused, m_unavailableDirectHotkeys, m_unavailableSearchHotkeys));
}

// The flag is cleared first, so switching the module off also forgets an earlier refusal. True
// means that nothing was refused, which covers a registered chord as well as a released one.
bool TriggerController::syncCaptureModeHotkey()
{
    m_captureRefused = false;
    if (!m_settings.featureModuleState().isEnabled(FeatureModuleID::screenshot)) {
        m_hotkeyService->unregisterCaptureModeHotkey();
        return true;
    }
    try {
        m_hotkeyService->registerCaptureModeHotkey();
        return true;
    } catch (const HotkeyRegistrationError& error) {
        SystemLog::write(captureHotkeyRegistrationFailed, QString::fromUtf8(error.what()));
        m_captureRefused = true;
        return false;
    }
}

// Replaces the list of refused direct keys before syncPriorityHotkeyStatus, which derives its
// result from that list. The service gets the chords with their modifiers; the caller gets the
// names of the refused ones.
QStringList TriggerController::registerGlobalTriggers(const QStringList& keys)
{
    const QList<DirectHotkeyRequest> requests
        = directHotkeyRequests(keys, m_settings.globalTriggerModifier());
    m_unavailableDirectHotkeys = m_hotkeyService->setDirectKeyHotkeys(requests);
    syncPriorityHotkeyStatus();
    return HotkeyRegistrationReport::unavailableDirectKeyNames(m_unavailableDirectHotkeys);
}

QStringList TriggerController::globalTriggersChanged(const QStringList& keys)
{
    const QStringList unavailable = registerGlobalTriggers(keys);
    // At launch the joined launch status reports them; later changes report here, once.
    if (m_reportsLaterRefusals && !unavailable.isEmpty()) {
        SystemLog::write(directKeysUnavailable, unavailable.join(QStringLiteral(", ")));
        // Set from the event loop, once the current call chain has returned, so a status written
        // by that chain does not cover this one. The names are copied into the closure, while the
        // priority status is read when it runs. With this object as context, the call is dropped
        // if the controller is gone by then.
        QTimer::singleShot(0, this, [this, unavailable] {
            setStatus(HotkeyRegistrationReport::refusalStatus(m_priorityHotkeyStatus,
                          L10n::tr(L10nKey::statusDirectKeysUnavailableFormat,
                              unavailable.join(QStringLiteral(", ")))),
                true);
        });
    }
    return unavailable;
}

QList<GlobalTriggerModifierSet> TriggerController::applySearchHotkeySettings(bool reportFailureInPanel)
{
    // Taken before the list is replaced, to tell a recovery from no change: going from one refused
    // chord to none puts the ready status back, while none to none leaves the status line alone.
    const qsizetype previousCount = m_unavailableSearchHotkeys.size();
    m_unavailableSearchHotkeys = m_hotkeyService->setSearchHotkeys(m_settings.spotlightStylePanelHotkey());
    const PriorityHotkeyMonitorStatus status = syncPriorityHotkeyStatus();
    if (m_unavailableSearchHotkeys.isEmpty()) {
        if (reportFailureInPanel && previousCount > 0)
            setStatus(readyStatus(), false);
        return {};
    }
    const QString names = searchChordNames(m_unavailableSearchHotkeys);
    SystemLog::write(searchHotkeysUnavailable, names);
    if (reportFailureInPanel)
        setStatus(HotkeyRegistrationReport::refusalStatus(
                      status, L10n::tr(L10nKey::statusSearchHotkeyUnavailableFormat, names)),
            true);
    return m_unavailableSearchHotkeys;
}

// Call it after either refusal list has changed: it derives the priority status from both, stores
// it, and passes the refusals on to the bindings and the tray.
PriorityHotkeyMonitorStatus TriggerController::syncPriorityHotkeyStatus(bool report)
{
    // No X11 client can take a key another client grabbed: with chords refused and the priority
    // response on, the takeover is reported as unable to start.
    m_priorityHotkeyStatus = HotkeyRegistrationReport::priorityStatus(m_settings.priorityHotkeyResponse(),
        !m_unavailableDirectHotkeys.isEmpty() || !m_unavailableSearchHotkeys.isEmpty());
    m_environment.bindings().setGlobalTriggerRegistrationFailures(
        HotkeyRegistrationReport::unavailableDirectKeyNames(m_unavailableDirectHotkeys));
    // Every later registration of direct keys or search chords ends here; launch marks its own.
    if (m_reportsLaterRefusals)
        m_environment.services().eventLog().record(EventLog::Event::hotkeysRegistered, EventLog::now());
    showRefusedChords();
    // Other outcomes leave the status line as it is, even when a report was asked for.
    if (report && m_priorityHotkeyStatus == PriorityHotkeyMonitorStatus::failed)
        setStatus(L10n::tr(L10nKey::statusPriorityHotkeyFailed), true);
    return m_priorityHotkeyStatus;
}

// Stops first in every case, so a changed modifier replaces the old one and a setting that is
// switched off leaves the monitor stopped.
void TriggerController::configureModifierTapMonitor()
{
    m_modifierTapMonitor->stop();
    if (m_settings.modifierTapOpensPanel()) {
        (void)m_modifierTapMonitor->start(
            m_settings.globalTriggerModifier(), maximumModifierTapSeconds, [this] {
                // A tap does not pass through runHotkeyAction, so the same clearing is done here.
                // The armed snapshot is dropped because opening the panel is not a capture.
                m_environment.services().focusReturner().dropPendingRestores();
                m_environment.capture().preFreeze().discardArmedSnapshot();
                m_environment.services().eventLog().record(
                    EventLog::Event::openPanelRequested, EventLog::now());
                togglePanel();
            });
    }
}

void TriggerController::handleSettingsChanged(const QString& changedKey)
{
    // A name that matches no known key falls back to appearance, which has no case here and so
    // ends in the default branch.
    switch (SettingsModel::defaultsKey(changedKey).value_or(SettingsDefaultsKey::appearance)) {
    case SettingsDefaultsKey::globalTriggerModifier:
    case SettingsDefaultsKey::modifierTapOpensPanel:
        configureModifierTapMonitor();
        break;
    case SettingsDefaultsKey::disabledFeatureModules:
        if (!syncCaptureModeHotkey())
            setStatus(L10n::tr(L10nKey::statusCaptureHotkeyUnavailable), true);
        // Needed only in this branch: syncCaptureModeHotkey changes the flag without telling the
        // tray, while the priority and search branches reach the tray through
        // syncPriorityHotkeyStatus.
        showRefusedChords();
        break;
    case SettingsDefaultsKey::priorityHotkeyResponse:
        (void)syncPriorityHotkeyStatus(true);
        break;
    case SettingsDefaultsKey::spotlightStylePanelHotkey:
        (void)applySearchHotkeySettings(true);
        break;
    default:
        break;
    }
}

void TriggerController::setStatus(const QString& text, bool settingsLink)
{
    m_environment.services().panel().setStatus(text, settingsLink);
}

// Asks the current resolver at each press, so a changed binding counts from the next one. A key
// without a binding gives false.
bool TriggerController::opensCaptureOverlay(const QString& directKey) const
{
    const std::optional<ActionBinding> binding
        = m_environment.bindings().bindingTriggerResolver().bindingForDirectKey(directKey);
    return binding && binding->kind == ActionBindingKind::builtInAction
        && BuiltInActions::interactiveOverlayCaptureActionIDs().contains(binding->target);
}

bool TriggerController::actsOverHeldKeyboard(const HotkeyAction& action) const
{
    if (action.kind() == HotkeyAction::Kind::openCaptureMode)
        return true;
    if (action.kind() != HotkeyAction::Kind::runDirectKey)
        return false;
    const std::optional<ActionBinding> binding
        = m_environment.bindings().bindingTriggerResolver().bindingForDirectKey(action.key());
    // A key bound to the colour picker passes through the third set. A key bound to anything other
    // than a built-in action gives false and stays ordinary input for the window. The panel chords
    // were already turned away above.
    return binding && binding->kind == ActionBindingKind::builtInAction
        && (BuiltInActions::screenCaptureActionIDs().contains(binding->target)
            || BuiltInActions::interactiveOverlayCaptureActionIDs().contains(binding->target)
            || heldKeyboardToolIDs().contains(binding->target));
}

bool TriggerController::eventFilter(QObject* watched, QEvent* event)
{
    // A chord's press reaches a window of ours only when our own keyboard grab (the capture
    // overlay's, the colour picker's) kept it from the chord's grab. Each press is looked at
    // once, as its window receives it, before the toolkit hands it to a widget.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || !event->spontaneous())
        return false;
    const auto* press = static_cast<const QKeyEvent*>(event);
    // Matches the native key code and modifiers instead of the typed character, so the result does
    // not depend on the text the key would produce.
    const std::optional<HotkeyAction> action
        = m_hotkeyService->chordOfKeyPress(press->nativeScanCode(), press->nativeModifiers());
    if (!action || !actsOverHeldKeyboard(*action))
        return false;
    // Run as the chord's own press would be, out of the window's key handling, which the run may
    // close; a held chord's repeats are swallowed.
    if (!press->isAutoRepeat()) {
        // The action is copied into the closure because the local one is gone when the queued call
        // runs.
        QMetaObject::invokeMethod(
            this,
            [this, action = *action] {
                CaptureDiagnostics::shared().log([&action]() -> QString {
                    return QStringLiteral("chord over a held keyboard: ") + describe(action);
                });
                handleHotkeyAction(action);
            },
            Qt::QueuedConnection);
    }
    // True ends the event here, so the window does not act on the key as well.
    return true;
}

// The capture-mode chord takes the discard branch too; only a direct key bound to an overlay
// capture keeps the snapshot.
void TriggerController::notePreFreezeOfHotkey(const HotkeyAction& action)
{
    CapturePreFreeze& preFreeze = m_environment.capture().preFreeze();
    if (action.kind() == HotkeyAction::Kind::runDirectKey && opensCaptureOverlay(action.key()))
        preFreeze.preserveArmedSnapshotForCaptureHotkey();
    else
        preFreeze.discardArmedSnapshot();
}

void TriggerController::runMenuHeldDirectKey(const QString& key)
{
    // The overlay test comes first, so a key that is ignored here is never offered to the echo
    // filter. The filter takes seconds: 1250 ms on the clock becomes 1.25, with the fraction kept
    // by converting to double before dividing.
    if (!opensCaptureOverlay(key)
        || !m_directKeyEchoes.accept(
            key, DirectKeyEchoFilter::Source::rawKeyEvents, double(m_clock.elapsed()) / 1000))
        return;
    CaptureDiagnostics::shared().log(
        [&key]() -> QString { return QStringLiteral("raw key while a menu holds the keyboard: ") + key; });
    // Skips handleHotkeyAction, which would put the same press to the echo filter a second time,
    // as a grabbed chord.
    runHotkeyAction(HotkeyAction::runDirectKey(key));
}

// Serves both the service's callback and the event filter. Only direct keys can arrive by a second
// path, so the other chords run without the echo check.
void TriggerController::handleHotkeyAction(const HotkeyAction& action)
{
    if (action.kind() == HotkeyAction::Kind::runDirectKey
        && !m_directKeyEchoes.accept(
            action.key(), DirectKeyEchoFilter::Source::grabbedChord, double(m_clock.elapsed()) / 1000))
        return;
    runHotkeyAction(action);
}

// The clean-up comes before the action: focus restores left from an earlier run are dropped, and
// the snapshot is kept or discarded before a capture can start.
void TriggerController::runHotkeyAction(const HotkeyAction& action)
{
    m_environment.services().focusReturner().dropPendingRestores();
    notePreFreezeOfHotkey(action);
    // Both monitors are told that a chord fired, so that the modifier held for it is not taken for
    // a tap or for half of a double tap.
    m_modifierTapMonitor->noteOwnHotkeyFired();
    m_doubleTapMonitor->resetDetectors();
    if (action.kind() == HotkeyAction::Kind::openPanel
        || action.kind() == HotkeyAction::Kind::openPanelSearch) {
        m_environment.services().eventLog().record(EventLog::Event::openPanelRequested, EventLog::now());
        if (action.kind() == HotkeyAction::Kind::openPanelSearch)
            togglePanelSearch();
        else
            togglePanel();
    } else {
        dispatchTriggerAction(action);
    }
}

void TriggerController::togglePanel()
{
    PanelWindow& panel = m_environment.services().panel();
    if (panel.isVisible())
        panel.dismissPanel();
    else
        panel.showPanel();
}

void TriggerController::runBinding(const ActionBinding& binding)
{
    // Passes no focus target, unlike the key and double-tap paths, which hand over
    // triggerFocusReturnTarget.
    m_bindingRunner->run(binding, std::nullopt);
}

// Three cases: a panel whose search field is being edited closes, a visible panel without that
// switches to an empty search, and a hidden one opens in search. In the last case the flag must be
// set before showPanel, since it applies to the next show.
void TriggerController::togglePanelSearch()
{
    PanelWindow& panel = m_environment.services().panel();
    if (panel.isVisible() && panel.isSearchFieldEditing()) {
        panel.dismissPanel();
    } else if (panel.isVisible()) {
        panel.enterSearchMode(QString());
    } else {
        panel.setForceSearchOnNextShow(true);
        panel.showPanel();
    }
}

std::optional<FocusReturnTarget> TriggerController::triggerFocusReturnTarget()
{
    // The active window is the panel itself while it shows: the user came from the one it was opened over.
    const PanelWindow& panel = m_environment.services().panel();
    if (panel.isVisible())
        return panel.focusReturnTarget();
    return m_environment.services().focusReturner().capture();
}

void TriggerController::dispatchTriggerAction(const HotkeyAction& action)
{
    switch (action.kind()) {
    case HotkeyAction::Kind::openCaptureMode: {
        // Taken before the panel is dismissed. Afterwards triggerFocusReturnTarget would see a
        // hidden panel and capture the current focus instead of the window the panel was opened
        // over.
        const std::optional<FocusReturnTarget> target = triggerFocusReturnTarget();
        if (m_environment.services().panel().isVisible())
            m_environment.services().panel().dismissPanel();
        (void)m_environment.services().router().runOrReportUnavailable(
            QStringLiteral("openCaptureMode"), target);
        return;
    }
    case HotkeyAction::Kind::runDirectKey:
        // The binding is looked up when the key fires. A key without one shows a status that names
        // it in capitals, so "k" is reported as "K".
        if (const std::optional<ActionBinding> binding
            = m_environment.bindings().bindingTriggerResolver().bindingForDirectKey(action.key()))
            m_bindingRunner->run(*binding, triggerFocusReturnTarget());
        else
            setStatus(L10n::tr(L10nKey::statusNoDirectActionFormat, action.key().toUpper()), false);
        return;
    // runHotkeyAction handles both panel kinds itself; they are listed so that the switch names
    // every Kind without a default.
    case HotkeyAction::Kind::openPanel:
    case HotkeyAction::Kind::openPanelSearch:
        return;
    }
}

// Goes straight to the runner without the echo filter or the snapshot handling. A double tap with
// no binding does nothing further and shows no status.
void TriggerController::runDoubleTap(GlobalTriggerModifier modifier, std::optional<DoubleTapSide> side)
{
    m_environment.services().focusReturner().dropPendingRestores();
    if (const std::optional<ActionBinding> binding
        = m_environment.bindings().bindingTriggerResolver().bindingForDoubleTap(modifier, side))
        m_bindingRunner->run(*binding, triggerFocusReturnTarget());
}

} // namespace quorvel
