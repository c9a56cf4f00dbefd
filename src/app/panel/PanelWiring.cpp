/*
 * Creates the panel's controller and ties it to the rest of the application. Requests from the
 * panel go out as signals to the router, the actions, the bindings and the status wiring; quota
 * readings, statistics, language and settings changes come back as calls on the controller. What
 * the panel needs to know about current state it asks through the PanelStateProviders overrides.
 * All of this depends on a widget application: without one the constructor stops early and
 * m_controller stays null.
 */
#include "app/panel/PanelWiring.h"

#include "app/actions/ActionWiring.h"
#include "app/bindings/BindingsWiring.h"
#include "app/clipboard/ClipboardWiring.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/DesktopPlatform.h"
#include "app/environment/InputPlatform.h"
#include "app/panel/PanelWindowController.h"
#include "app/status/StatusWiring.h"
#include "core/quota/QuotaMonitorService.h"
#include "core/settings/SettingsModel.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace quorvel {

PanelWiring::PanelWiring(AppServices& services, InputPlatform& inputPlatform,
    DesktopPlatform& desktopPlatform, BindingsWiring& bindings, ActionWiring& actions,
    ClipboardWiring& clipboard, StatusWiring& status)
    : m_services(services)
    , m_actions(actions)
    , m_bindings(bindings)
    , m_clipboard(clipboard)
{
    // Widgets can't be created under a plain core or GUI application. Returning here also skips
    // every connection below, so the handlers that use m_controller without a check are connected
    // only when it exists.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return;
    }
    PanelWindowController::Services panelServices;
    panelServices.executor = services.executor();
    panelServices.eventLog = &services.eventLog();
    panelServices.settings = &services.settings();
    panelServices.inputSources = inputPlatform.inputSources();
    panelServices.activation = inputPlatform.panelActivation();
    panelServices.focusReturner = &services.focusReturner();
    panelServices.reducedMotion = &desktopPlatform.reducedMotion();
    // PanelStateProviders is a private base, so this conversion compiles only inside the class;
    // the controller gets the interface without the wiring becoming one publicly.
    const PanelStateProviders& states = *this;
    m_controller
        = std::make_unique<PanelWindowController>(bindings.bindings(), std::move(panelServices), states);
    PanelWindowController& panel = *m_controller;
    services.setPanel(&panel);
    connect(&panel, &PanelWindowController::activeFocusReturnTargetChanged, &services,
        &AppServices::setActiveActionFocusReturnTarget);

    AppWindowRouter& router = services.router();
    // The source widget may be null, and then a null window is passed on.
    connect(&panel, &PanelWindowController::appWindowActionRequested, this,
        [&router](const QString& id, std::optional<FocusReturnTarget> target, QWidget* source) {
            (void)router.runOrReportUnavailable(id, target, source ? source->windowHandle() : nullptr);
        });
    connect(&panel, &PanelWindowController::appGroupCloseRequested, &actions, &ActionWiring::closeAppGroup);
    connect(&panel, &PanelWindowController::statsMetricRequested, &status, &StatusWiring::openStatsMetric);
    connect(&panel, &PanelWindowController::quotaRefreshRequested, &status,
        [&status](const QList<ActionBinding>& list, const PanelWindowController::QuotaCompletion& done) {
            // The completion is captured by copy, because the reference from the signal may be
            // gone by the time the refresh answers.
            status.quotaMonitor().refresh(list, true,
                [done](const QHash<QString, QuotaLevel>& levels, const std::optional<QString>& text,
                    const QList<QuotaSignal>& signalList) { done(levels, text, signalList); });
        });
    // Readings pushed while the panel is open reach its dots and rings at once; a closed panel
    // ignores them and asks again when it opens.
    connect(
        &status, &StatusWiring::quotaSignalsChanged, this, [&panel](const QList<QuotaSignal>& signalList) {
            // The key map is built from the panel's bindings at every push, so the levels match
            // the bindings of that moment and not those at launch.
            panel.applyQuotaSnapshot(
                QuotaMonitorService::levels(
                    QuotaMonitorService::providerKeyMap(panel.state().allBindings), signalList),
                signalList);
        });
    connect(&panel, &PanelWindowController::bindingsEdited, &bindings,
        [&bindings](const QList<ActionBinding>& list) { (void)bindings.applyEditedBindings(list); });
    // Ties a signal without a focus target or source window to one built-in action. The ID is
    // captured by copy, as the parameter ends with this call while the connection lives on.
    const auto requestsBuiltIn = [this, &panel, &router](auto signal, const QString& builtInActionID) {
        connect(&panel, signal, this,
            [&router, builtInActionID] { (void)router.runOrReportUnavailable(builtInActionID); });
    };
    requestsBuiltIn(&PanelWindowController::calculatorRequested, QStringLiteral("openCalculator"));
    requestsBuiltIn(&PanelWindowController::expiryRequested, QStringLiteral("openExpiryDashboard"));
    connect(&panel, &PanelWindowController::keepAwakeToggleRequested, &actions,
        [&actions] { (void)actions.toggleKeepAwake(); });
    connect(&panel, &PanelWindowController::desktopIconsToggleRequested, &actions,
        [&actions] { (void)actions.toggleDesktopIcons(); });
    connect(&panel, &PanelWindowController::statusMenuRequested, this, &PanelWiring::statusMenuRequested);
    connect(&panel, &PanelWindowController::settingsRequested, this, &PanelWiring::settingsRequested);
    connectVisibility(status, actions);
    // The window is built once and reused, so its texts have to be renewed in place when the
    // language changes.
    connect(
        &services, &AppServices::languageChanged, this, [this] { m_controller->refreshLocalizedChrome(); });
    connect(&services.settings(), &SettingsModel::didChange, this, [this](const QString& changedKey) {
        // The changed key is mapped to its defaults key before the comparison; changes to other
        // settings leave the panel alone.
        if (SettingsModel::defaultsKey(changedKey) == SettingsDefaultsKey::disabledFeatureModules)
            m_controller->refreshFeatureModules();
    });
}

PanelWiring::~PanelWiring()
{
    // The body runs before the members are destroyed, so the services let go of the panel while
    // the controller still exists. After an early return in the constructor it runs too, with no
    // controller to release.
    m_services.setPanel(nullptr);
}

// This and the next three overrides keep no copy: each call reads the owner's present state, so
// there is nothing here to refresh.
bool PanelWiring::keepAwakeIsActive() const
{
    return m_actions.keepAwakeIsActive();
}

bool PanelWiring::desktopIconsAreHidden() const
{
    return m_actions.desktopIconsAreHidden();
}

QSet<QString> PanelWiring::unavailableGlobalTriggerKeys() const
{
    return m_bindings.unavailableGlobalTriggerKeys();
}

std::optional<double> PanelWiring::calculatorClipboardNumber() const
{
    return m_clipboard.freshlyCopiedNumber();
}

PanelWindow& PanelWiring::panel() const
{
    // Taken from the services, not from m_controller, which may be null.
    return m_services.panel();
}

// Needs an existing m_controller, so the constructor calls it only after creating one.
void PanelWiring::connectVisibility(StatusWiring& status, ActionWiring& actions)
{
    PanelWindowController& panel = *m_controller;
    // Reading text off the screen mostly starts from the panel: the engine loads while it opens,
    // once it has the keys. Loading a library holds up every thread that starts meanwhile, the
    // main thread's too, and the keys typed right after the trigger wait for the panel's show.
    connect(
        &panel, &PanelWindowController::activated, this, [&actions] { actions.prewarmTextRecognition(); });
    connect(&panel, &PanelWindowController::visibilityChanged, this, [&panel, &status](bool visible) {
        // The status wiring hears of opening and closing alike, and its answer decides what the
        // footer shows. Closing clears the snapshot even if one came back; opening shows the
        // cached one, or the waiting state while the hardware monitor is on. With the monitor off
        // and nothing cached, the footer is left as it is.
        const std::optional<SystemStatsSnapshot> cached = status.setPanelVisible(visible);
        if (!visible)
            panel.updateStatsSnapshot(std::nullopt);
        else if (cached)
            panel.updateStatsSnapshot(cached);
        else if (status.hardwareMonitorEnabled())
            // A sample from an earlier opening is shown only while it can pass for current;
            // older, the footer waits for the first sample of this opening.
            panel.showAwaitingStatsSnapshot();
    });
    // Later samples replace the cached snapshot or the waiting state set above.
    connect(&status, &StatusWiring::panelSnapshotTaken, this,
        [this](const SystemStatsSnapshot& snapshot) { m_controller->updateStatsSnapshot(snapshot); });
}

} // namespace quorvel
