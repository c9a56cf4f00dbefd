// The delegate's global triggers: the hotkey service, the modifier tap and double-tap monitors
// (XCB key grabs and XInput 2 raw events on X11, unavailable elsewhere) and the runs of the
// bindings they fire.
#include "shell/AppDelegate.h"

#include "platform/x11/X11HotkeyService.h"
#include "platform/x11/X11ModifierDoubleTapMonitor.h"
#include "platform/x11/X11ModifierInputSource.h"
#include "platform/x11/X11ModifierTapMonitor.h"
#include "settings/SettingsModel.h"
#include "shell/BindingRunner.h"
#include "foundation/SystemLog.h"
#include "l10n/L10n.h"
#include "triggers/HotkeyRegistrationReport.h"

#include <QGuiApplication>
#include <QTimer>

namespace quorvel {
namespace {

// A test hook: accept modifier presses injected through XTEST (xdotool) as physical ones.
constexpr const char* acceptSyntheticModifiersVariable = "QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS";
// Timing diagnostics, recorded after the dispatch: when a grabbed key press was read, and the
// X server's time stamp of it (milliseconds of the server's monotonic clock, as nanoseconds).
constexpr QLatin1StringView hotkeyReceivedEvent{"hotkey.received"};
constexpr QLatin1StringView hotkeyServerTimeEvent{"hotkey.serverTime"};

constexpr const char* directKeysUnavailable = "Quorvel: direct-trigger keys unavailable: ";
constexpr const char* searchHotkeysUnavailable = "Quorvel: search-entry hotkeys unavailable: ";

// Qt names the platform "xcb" only when the application itself talks X11. In a native Wayland
// session this is false even if an X server is reachable, so the triggers take their unavailable
// forms.
bool runsOnX11() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

// Crosses every key with every independent entry set of the selected modifiers, grouped by key:
// two keys and a selection with two entry sets give four requests. No keys or no entry sets give
// an empty list.
QList<DirectHotkeyRequest> directHotkeyRequests(const QStringList& keys, GlobalTriggerModifierSet selected)
{
    QList<DirectHotkeyRequest> requests;
    for (const QString& key : keys) {
        for (const GlobalTriggerModifierSet& entry : selected.independentEntrySets())
            requests.append({key, entry});
    }
    return requests;
}

QString searchChordNames(const QList<GlobalTriggerModifierSet>& chords)
{
    QStringList names;
    for (const GlobalTriggerModifierSet chord : chords)
        names.append(HotkeyRegistrationReport::searchChordName(chord));
    return names.join(QStringLiteral(", "));
}

} // namespace

// Needs m_environment to exist, because the binding runner is handed a reference to it. Must run
// before registerLaunchHotkeys, which uses m_hotkeyService without a null test.
void AppDelegate::createTriggerServices()
{
    // Carries the times of the last key press from the press observer to the dispatch. A readAt of
    // zero means that no press was observed.
    struct Receipt {
        quint64 readAt = 0;
        quint64 serverTime = 0;
    };
    // Shared ownership, because both lambdas outlive this function and must see the same record.
    auto receipt = std::make_shared<Receipt>();
    const auto dispatch = [this, receipt](const HotkeyAction& action) {
        // Copied before the action runs, so a press read while it is handled cannot change the
        // times logged for this one.
        const Receipt received = *receipt;
        handleHotkeyAction(action);
        if (m_environment && received.readAt != 0) {
            m_environment->eventLog().record(hotkeyReceivedEvent, received.readAt);
            m_environment->eventLog().record(hotkeyServerTimeEvent, received.serverTime);
        }
    };
    // Null off X11 and also when the service cannot be created. Both cases fall to the unavailable
    // service below, so m_hotkeyService is set either way.
    std::unique_ptr<X11HotkeyService> x11Hotkeys = runsOnX11() ? X11HotkeyService::create() : nullptr;
    if (x11Hotkeys) {
        // Server milliseconds become nanoseconds: 1500 turns into 1500000000. The value is widened
        // to 64 bits before multiplying, since a 32-bit product would overflow from 4295 ms on.
        x11Hotkeys->setPressObserver([receipt](quint32 serverTime) {
            *receipt = {EventLog::now(), quint64(serverTime) * 1000000};
        });
        m_hotkeyService = std::move(x11Hotkeys);
    } else {
        m_hotkeyService = std::make_unique<UnavailableHotkeyService>();
    }
    m_hotkeyService->setCallback(dispatch);

    // Only the exact value "1" turns this on; an unset variable or "true" leaves it off.
    const bool acceptSynthetic = m_processEnvironment.value(QLatin1StringView(acceptSyntheticModifiersVariable)) == QStringLiteral("1");
    std::shared_ptr<X11ModifierInputSource> source = runsOnX11() ? X11ModifierInputSource::create(acceptSynthetic) : nullptr;
    if (source) {
        // Both monitors hold the same input source, so it lives until the last of them is gone.
        m_modifierTapMonitor = std::make_unique<X11ModifierTapMonitor>(source);
        // A modifier whose tap summons the panel cannot also run a double-tap action.
        m_doubleTapMonitor = std::make_unique<X11ModifierDoubleTapMonitor>(source, [this] {
            // Reads the settings at each call, so a changed modifier or tap setting counts without
            // building the monitor again. The empty set excludes no modifier.
            return m_settings->modifierTapOpensPanel() ? m_settings->globalTriggerModifier() : GlobalTriggerModifierSet{};
        });
    } else {
        m_modifierTapMonitor = std::make_unique<UnavailableModifierTapMonitor>();
        m_doubleTapMonitor = std::make_unique<UnavailableModifierDoubleTapMonitor>();
    }

    m_bindingRunner = std::make_unique<BindingRunner>(
        *m_environment, [this] { return m_environment ? m_environment->actionExecutor() : nullptr; },
        BindingRunner::TrayIndicators{
            [this](bool working) {
                m_isWorkingIndicatorVisible = working;
                applyStatusItemPresentation();
            },
            [this](std::optional<QString> failure, bool needsAttention) {
                // An empty optional clears the earlier failure. The members are set first because
                // applyStatusItemPresentation takes no arguments.
                m_menuBarFailureMessage = std::move(failure);
                m_menuBarNeedsAttention = needsAttention;
                applyStatusItemPresentation();
            },
        });
}

// Registers the panel, capture, direct and search hotkeys in turn and gathers the refusals in one
// outcome, so that the launch ends with a single status line. One refusal does not stop the later
// registrations.
void AppDelegate::registerLaunchHotkeys()
{
    HotkeyRegistrationReport::LaunchOutcome outcome;
    const QStringList& messages = m_environment->startupMessages();
    // The last startup message is the one shown; the empty test has to come first, as constLast
    // needs an element.
    outcome.startupStatus = messages.isEmpty() ? L10n::tr(L10nKey::statusReady)
                                               : L10n::tr(L10nKey::statusReadyFormat, messages.constLast());
    try {
        m_hotkeyService->registerPanelHotkey();
    } catch (const HotkeyRegistrationError& error) {
        SystemLog::write(SystemLog::hotkeyRegistrationFailed, QString::fromUtf8(error.what()));
        outcome.panelRefused = true;
    }
    outcome.captureRefused = !syncCaptureModeHotkeyForFeatureModules();
    // The environment registers its global keys through globalTriggersChanged and keeps the failures.
    outcome.unavailableDirectKeys = m_environment->installTriggerResolver(m_environment->bindingTriggerResolver());
    if (!outcome.unavailableDirectKeys.isEmpty())
        SystemLog::write(directKeysUnavailable, outcome.unavailableDirectKeys.join(QStringLiteral(", ")));
    // Passing false keeps this step from setting a status of its own, which the joined line would
    // replace; refusals are still logged.
    outcome.unavailableSearchChords = applySearchHotkeySettings(false);
    // Read only after the direct and the search registration, since each of them recomputes it.
    outcome.priorityStatus = m_priorityHotkeyStatus;
    // Taken from the member lists, not from the outcome's: the returned lists are empty while the
    // priority status is active, even when chords were refused.
    outcome.anyChordRefusedForPriority = !m_unavailableDirectHotkeys.isEmpty() || !m_unavailableSearchHotkeys.isEmpty();
    const HotkeyRegistrationReport::StatusLine line = HotkeyRegistrationReport::launchStatus(outcome);
    setStatus(line.text, line.emphasised);
    m_environment->eventLog().record(EventLog::Event::hotkeysRegistered, EventLog::now());
}

QStringList AppDelegate::registerGlobalTriggers(const QStringList& keys)
{
    const QList<DirectHotkeyRequest> requests = directHotkeyRequests(keys, m_settings->globalTriggerModifier());
    // Without a service every request counts as refused.
    m_unavailableDirectHotkeys = m_hotkeyService ? m_hotkeyService->setDirectKeyHotkeys(requests) : requests;
    if (syncPriorityHotkeyStatus() == PriorityHotkeyMonitorStatus::active)
        return {};
    return HotkeyRegistrationReport::unavailableDirectKeyNames(m_unavailableDirectHotkeys);
}

QStringList AppDelegate::globalTriggersChanged(const QStringList& keys)
{
    const QStringList unavailable = registerGlobalTriggers(keys);
    // At launch the joined launch status reports them; later changes report here, once.
    if (!unavailable.isEmpty() && m_applicationSetupCompleted) {
        SystemLog::write(directKeysUnavailable, unavailable.join(QStringLiteral(", ")));
        // Runs when control is back in the event loop, and not at all if the delegate is destroyed
        // first. The key names are those of now, while the priority status is read when the timer
        // fires.
        QTimer::singleShot(0, this, [this, unavailable] {
            setStatus(HotkeyRegistrationReport::refusalStatus(
                          m_priorityHotkeyStatus,
                          L10n::tr(L10nKey::statusDirectKeysUnavailableFormat, unavailable.join(QStringLiteral(", ")))),
                      true);
        });
    }
    return unavailable;
}

QList<GlobalTriggerModifierSet> AppDelegate::applySearchHotkeySettings(bool reportFailureInPanel)
{
    // Saved before the list is replaced, to notice a refusal that has been resolved: going from
    // two refused chords to none restores the ready status, while none to none leaves the status
    // line alone.
    const qsizetype previousCount = m_unavailableSearchHotkeys.size();
    m_unavailableSearchHotkeys = m_hotkeyService ? m_hotkeyService->setSearchHotkeys(m_settings->spotlightStylePanelHotkey())
                                                 : QList<GlobalTriggerModifierSet>{};
    const PriorityHotkeyMonitorStatus status = syncPriorityHotkeyStatus();
    if (status == PriorityHotkeyMonitorStatus::active || m_unavailableSearchHotkeys.isEmpty()) {
        if (reportFailureInPanel && previousCount > 0) {
            const QStringList& messages = m_environment->startupMessages();
            setStatus(messages.isEmpty() ? L10n::tr(L10nKey::statusReady)
                                         : L10n::tr(L10nKey::statusReadyFormat, messages.constLast()),
                      false);
        }
        return {};
    }
    const QString names = searchChordNames(m_unavailableSearchHotkeys);
    SystemLog::write(searchHotkeysUnavailable, names);
    if (reportFailureInPanel)
        setStatus(HotkeyRegistrationReport::refusalStatus(status, L10n::tr(L10nKey::statusSearchHotkeyUnavailableFormat, names)),
                  true);
    return m_unavailableSearchHotkeys;
}

// Derives the status from both refusal lists, so it must be called after either one changes. Only
// direct key names go to the environment; refused search chords affect just the status.
PriorityHotkeyMonitorStatus AppDelegate::syncPriorityHotkeyStatus()
{
    // No X11 client can take a key another client grabbed: with chords refused and the priority
    // response on, the takeover is reported as unable to start.
    m_priorityHotkeyStatus = HotkeyRegistrationReport::priorityStatus(
        m_settings->priorityHotkeyResponse(), !m_unavailableDirectHotkeys.isEmpty() || !m_unavailableSearchHotkeys.isEmpty());
    if (m_environment)
        m_environment->setGlobalTriggerRegistrationFailures(
            m_priorityHotkeyStatus == PriorityHotkeyMonitorStatus::active
                ? QStringList{}
                : HotkeyRegistrationReport::unavailableDirectKeyNames(m_unavailableDirectHotkeys));
    // Re-registrations after a bindings edit or a settings change end here; the launch's own
    // registration is marked once, when all of it is done.
    if (m_environment && m_applicationSetupCompleted)
        m_environment->eventLog().record(EventLog::Event::hotkeysRegistered, EventLog::now());
    return m_priorityHotkeyStatus;
}

std::optional<FocusReturnTarget> AppDelegate::triggerFocusReturnTarget()
{
    return m_environment ? m_environment->focusReturner().capture() : std::nullopt;
}

// The focus target is captured as an argument, before the action starts, so a window the action
// opens cannot be taken for it.
void AppDelegate::dispatchTriggerAction(const HotkeyAction& action)
{
    if (!m_environment)
        return;
    switch (action.kind()) {
    case HotkeyAction::Kind::openCaptureMode:
        (void)m_environment->runAppWindowAction(QStringLiteral("openCaptureMode"), triggerFocusReturnTarget());
        return;
    case HotkeyAction::Kind::runDirectKey:
        // The binding is looked up at press time. A key without one gets a status message naming
        // it in upper case, "k" as "K".
        if (const std::optional<ActionBinding> binding = m_environment->bindingTriggerResolver().bindingForDirectKey(action.key()))
            m_bindingRunner->run(*binding, triggerFocusReturnTarget());
        else
            setStatus(L10n::tr(L10nKey::statusNoDirectActionFormat, action.key().toUpper()), false);
        return;
    // These kinds do nothing here.
    case HotkeyAction::Kind::openPanel:
    case HotkeyAction::Kind::openPanelSearch:
        return;
    }
}

// From hidden, one call opens the panel in search; the next dismisses it if the search field is
// being edited, and otherwise moves the visible panel to an empty search.
void AppDelegate::togglePanelSearch()
{
    if (!m_environment)
        return;
    PanelWindow& panel = m_environment->panel();
    if (panel.isVisible() && panel.isSearchFieldEditing()) {
        panel.dismissPanel();
    } else if (panel.isVisible()) {
        panel.enterSearchMode(QString());
    } else {
        // Has to precede showPanel, since the flag applies to the next show.
        panel.setForceSearchOnNextShow(true);
        panel.showPanel();
    }
}

// A double tap with no binding is ignored silently, unlike an unbound direct key, which sets a
// status.
void AppDelegate::runDoubleTap(GlobalTriggerModifier modifier, std::optional<DoubleTapSide> side)
{
    if (!m_environment)
        return;
    if (const std::optional<ActionBinding> binding = m_environment->bindingTriggerResolver().bindingForDoubleTap(modifier, side))
        m_bindingRunner->run(*binding, triggerFocusReturnTarget());
}

} // namespace quorvel
