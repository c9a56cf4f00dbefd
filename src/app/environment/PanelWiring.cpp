// The launcher panel and the windows opened on request (settings, guide, tool windows). The
// panel's window is built once here and reused for the life of the process; the windows still
// missing are the unavailable ones, which keep the status line.
#include "environment/AppEnvironment.h"

#include "actions/FeatureModuleID.h"
#include "clipboard/ClipboardMonitor.h"
#include "clipboard/FreshClipboardNumber.h"
#include "foundation/SystemLog.h"
#include "panel/PanelWindowController.h"
#include "platform/clipboard/DesktopClipboard.h"
#include "platform/dbus/DesktopInputSources.h"
#include "platform/x11/X11FocusReturner.h"
#include "platform/x11/X11PanelActivation.h"
#include "quota/QuotaMonitorService.h"
#include "settings/SettingsModel.h"
#include "shell/EventLog.h"
#include "status/PanelStatsPresentationPolicy.h"
#include "status/SystemStatsService.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace quorvel {

// Builds the panel, connects its callbacks to this object and stores it in m_panel as the last
// step. The members it reads must be set by then: m_focusReturner is passed on as a plain pointer,
// so wireFocusReturn() has to run earlier or the panel gets null, and m_systemStats is
// dereferenced below.
void AppEnvironment::wirePanel()
{
    // Without a widget application (the bootstrap check, process tests) there is no window.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Returning here also leaves m_systemStats->onSnapshot as it was. The casts to
        // PanelWindowController in the callbacks below rely on this: those callbacks are installed
        // only when a real controller is built.
        m_panel = std::make_unique<UnavailablePanelWindow>();
        return;
    }
    PanelWindowController::Services services;
    services.executor = m_actionExecutor.get();
    services.eventLog = m_eventLog.get();
    services.settings = &m_settings;
    services.inputSources = DesktopInputSources::create();
    services.activation = X11PanelActivation::create();
    services.focusReturner = m_focusReturner.get();
    auto panel = std::make_unique<PanelWindowController>(m_bindings, std::move(services));

    // The callbacks are stored in objects other than this one, so they hold a QPointer, which
    // turns null once this object is destroyed, and test it before use.
    QPointer<AppEnvironment> self(this);
    panel->onVisibilityChanged = [self](bool visible) {
        if (!self)
            return;
        // Set before the footer is touched, because the sample handler below drops snapshots while
        // this is false.
        self->m_panelVisibleForStats = visible;
        auto& footer = static_cast<PanelWindowController&>(*self->m_panel);
        if (!visible) {
            // Closing empties the footer, so the next opening starts from the cached sample or the
            // waiting state and not from old figures.
            footer.updateStatsSnapshot(std::nullopt);
        } else if (self->m_settings.featureModuleState().isEnabled(FeatureModuleID::hardwareMonitor)) {
            // A sample from an earlier opening is shown only while it can pass for current;
            // older, the footer waits for the first sample of this opening.
            const std::optional<SystemStatsSnapshot> cached = PanelStatsPresentationPolicy::cachedSnapshot(
                self->m_latestFullSystemStatsSnapshot, self->m_latestFullSystemStatsSampledAt, EventLog::now());
            if (cached)
                footer.updateStatsSnapshot(cached);
            else
                footer.showAwaitingStatsSnapshot();
        }
        // Runs on opening and on closing alike, after the flag has changed, so it works with the
        // new visibility.
        self->applySystemStatsSettings();
    };
    // Samples reach the footer while the panel shows and the module is on; the last of them
    // is kept for the next opening.
    m_systemStats->onSnapshot = [self, keep = m_systemStats->onSnapshot](const SystemStatsSnapshot& snapshot) {
        // The handler that was installed before is copied into keep and called first, whether or
        // not the panel shows. Wiring the panel thus adds a listener and does not replace one.
        if (keep)
            keep(snapshot);
        if (!self || !self->m_panelVisibleForStats)
            return;
        // Stored before the module check, so a sample is kept even while hardwareMonitor is off.
        // The time is stored with it because the next opening judges the sample by its age.
        self->m_latestFullSystemStatsSnapshot = snapshot;
        self->m_latestFullSystemStatsSampledAt = EventLog::now();
        if (self->m_settings.featureModuleState().isEnabled(FeatureModuleID::hardwareMonitor))
            static_cast<PanelWindowController&>(*self->m_panel).updateStatsSnapshot(snapshot);
    };
    panel->onAppWindowAction = [self](const QString& id, std::optional<FocusReturnTarget> target, QWidget* source) {
        if (self)
            (void)self->runAppWindowAction(id, target, source ? source->windowHandle() : nullptr);
    };
    panel->onAppGroupClose = [self](const ActionBinding& binding) {
        if (self)
            self->closeAppGroup(binding);
    };
    panel->onStatsMetricRequested = [self](StatsMetric) {
        if (self)
            self->showResourceManagement();
    };
    panel->onQuotaRefreshRequested = [self](const QList<ActionBinding>& bindings, PanelWindowController::QuotaCompletion done) {
        // The completion is called even when this object is gone, with empty results, so the panel
        // is not left waiting for an answer.
        if (!self) {
            done({}, std::nullopt, {});
            return;
        }
        self->m_quotaMonitor->refresh(bindings, true,
            [done](const QHash<QString, QuotaLevel>& levels, const std::optional<QString>& status,
                const QList<QuotaSignal>& signalList) { done(levels, status, signalList); });
    };
    panel->onActionFocusReturnTargetChanged = [self](std::optional<FocusReturnTarget> target) {
        if (self)
            self->activeActionFocusReturnTarget = target;
    };
    panel->onBindingsChanged = [self](const QList<ActionBinding>& bindings) {
        if (self)
            (void)self->applyEditedBindings(bindings);
    };
    panel->onOpenSettingsRequested = [self] {
        if (self)
            self->showSettings();
    };
    panel->onCalculatorRequested = [self] {
        if (self)
            self->runMenuBarFavorite(QStringLiteral("openCalculator"));
    };
    panel->onExpiryRequested = [self] {
        if (self)
            self->runMenuBarFavorite(QStringLiteral("openExpiryDashboard"));
    };
    panel->onToggleKeepAwake = [self] { return self && self->toggleKeepAwake(); };
    // The empty optional tells "nobody could answer" apart from a real state. The plain bool
    // callbacks around it report false in that case.
    panel->onToggleDesktopIcons = [self]() -> std::optional<bool> {
        if (!self)
            return std::nullopt;
        return self->toggleDesktopIcons();
    };
    panel->keepAwakeStateProvider = [self] { return self && self->keepAwakeIsActive(); };
    panel->desktopHiddenStateProvider = [self] { return self && self->desktopIconsAreHidden(); };
    panel->calculatorClipboardNumberProvider = [self]() -> std::optional<double> {
        if (!self || !self->m_clipboardMonitor || !self->m_pasteboard)
            return std::nullopt;
        const ClipboardMonitor& monitor = *self->m_clipboardMonitor;
        // The text is passed as a function, not as a string, so the clipboard is read only if
        // offered() asks for it. The monitor's entries and its last copy-back time go along for
        // the decision.
        return FreshClipboardNumber::offered([self] { return self->m_pasteboard->text(); }, monitor.store().entries(),
            monitor.lastCopyBackAt(), QDateTime::currentDateTimeUtc());
    };
    panel->unavailableGlobalKeysProvider = [self] {
        return self ? self->m_unavailableGlobalTriggerKeys : QSet<QString>();
    };
    // The visibility callback dereferences m_panel, so the panel must not be shown before this
    // line.
    m_panel = std::move(panel);
}

void AppEnvironment::wireToolWindows()
{
    m_toolWindows = std::make_unique<UnavailableToolWindows>();
}

void AppEnvironment::wireFocusReturn()
{
    m_focusReturner = X11FocusReturner::create();
}

void AppEnvironment::showSettings()
{
    // The panel goes away before the window is requested, so it is closed even when the request
    // fails and only the log line remains.
    if (m_panel->isVisible())
        m_panel->dismissPanel();
    if (!m_toolWindows->showSettings())
        SystemLog::write("Quorvel: window unavailable: ", QStringLiteral("settings"));
}

void AppEnvironment::openMarkdownFile(const QString& path)
{
    if (!m_toolWindows->runAppWindowAction(QStringLiteral("openMarkdown")))
        SystemLog::write("Quorvel: cannot open file without the Markdown window: ", path);
}

void AppEnvironment::updateFeatureModuleState()
{
    // Validation covers hidden bindings too, so a module change cannot make the list invalid;
    // should it ever, the current index stays.
    try {
        installTriggerResolver(BindingTriggerResolver(m_bindings, m_settings.featureModuleState()));
    } catch (const std::exception& error) {
        SystemLog::write("Quorvel: ", QString::fromUtf8(error.what()));
    }
    // Also reached after a caught error: the panel, the clipboard monitor and the quota module
    // follow the new module state even if the trigger resolver could not.
    m_panel->refreshFeatureModules();
    syncClipboardMonitorLifecycle();
    syncQuotaModuleState();
}

// Dereferences both members unchecked, so wirePanel() and wireToolWindows() must have run before
// the language can change.
void AppEnvironment::reloadForLanguageChange()
{
    m_panel->refreshLocalizedChrome();
    m_toolWindows->reloadForLanguageChange();
}

} // namespace quorvel
