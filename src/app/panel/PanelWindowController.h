#pragma once

#include "app/panel/PanelKeyboardRouter.h"
#include "app/panel/PanelManageMenuSource.h"
#include "app/panel/PanelSearchPane.h"
#include "app/panel/PanelStateProviders.h"
#include "app/shell/BindingRunner.h"
#include "core/panel/PanelState.h"
#include "core/quota/QuotaSignal.h"
#include "core/settings/StatsMetric.h"
#include "core/status/SystemStatsSnapshot.h"
#include "core/triggers/SearchInputSourceController.h"
#include "core/windows/FocusReturnTarget.h"
#include "core/windows/PanelWindow.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quorvel {

class ActionExecutor;
class EventLog;
class BindingEditorCoordinator;
class PanelManageMenu;
class PanelWindowView;
class ReducedMotionSetting;
class SettingsModel;

// The launcher panel: one window for the life of the process, created hidden at start and
// shown, hidden and shown again. It owns the panel model, routes every key typed into it and runs
// bindings through its binding runner, which reports them in its status line and hands the focus
// back after the runs that should (application-window built-ins go to the composition root).
// Main thread only; every closure it gives away holds it weakly.
class PanelWindowController final : public QObject,
                                    public PanelWindow,
                                    private PanelSearchPane::Sources,
                                    private PanelKeyboardRouter::Host,
                                    private PanelManageMenuSource {
    Q_OBJECT

public:
    struct Services {
        ActionExecutor* executor = nullptr; // nothing: bindings cannot run in this build
        EventLog* eventLog = nullptr;
        SettingsModel* settings = nullptr;
        std::shared_ptr<KeyboardInputSources> inputSources;
        std::shared_ptr<PanelActivation> activation;
        FocusReturning* focusReturner = nullptr;
        // Read at every show and followed while shown; nothing: motion stays on.
        ReducedMotionSetting* reducedMotion = nullptr;
    };

    // `states` outlives the panel.
    PanelWindowController(const QList<ActionBinding>& bindings, Services services,
        const PanelStateProviders& states, QObject* parent = nullptr);
    ~PanelWindowController() override;

    // PanelWindow
    void showPanel() override;
    void dismissPanel() override;
    bool isVisible() const override;
    void setStatus(const QString& text, bool settingsLink) override;
    QString statusMessage() const override { return m_state.statusMessage; }
    void refreshLocalizedChrome() override;
    void setForceSearchOnNextShow(bool force) override { m_forceSearchOnNextShow = force; }
    // The next show leaves the status line as it is instead of showing the hint; that show clears it.
    void keepStatusOnNextShow() { m_keepStatusOnNextShow = true; }
    void enterSearchMode(const QString& prefill) override;
    bool isSearchFieldEditing() const override;
    void updateBindings(const QList<ActionBinding>& bindings) override;
    void refreshFeatureModules() override;

    // An in-panel edit: the panel shows the new list at once; with `persist` the receiver of
    // onBindingsChanged validates and saves it.
    void applyBindings(const QList<ActionBinding>& bindings, bool persist);
    void selectCurrentRow();
    void updateCalculatorRow();
    void refreshInlineToggleStates() override;
    void setExpiryAttentionSummary(const ExpiryAttentionSummary& summary) override;
    // Quota dots on the grid, rings and caption in the footer; nothing while the panel is hidden.
    void applyQuotaSnapshot(const QHash<QString, QuotaLevel>& levels, const QList<QuotaSignal>& signalList);
    // A statistics sample for the data footer; nothing clears it.
    void updateStatsSnapshot(const std::optional<SystemStatsSnapshot>& snapshot);
    // The footer's placeholders, until the first sample of this opening arrives.
    void showAwaitingStatsSnapshot();

    // How a quota refresh answers.
    using QuotaCompletion
        = std::function<void(QHash<QString, QuotaLevel>, std::optional<QString>, QList<QuotaSignal>)>;

    // For tests and the composition root.
    PanelWindowView& view() const { return *m_view; }
    const PanelState& state() const { return m_state; }
    bool isSearchMode() const;
    std::optional<FocusReturnTarget> focusReturnTarget() const override { return m_focusReturnTarget; }
    PanelKeyboardRouter& keyboard() { return *m_keyboard; }
    BindingEditorCoordinator& bindingEditorCoordinator() { return *m_bindingEditorCoordinator; }
    // Stands in for a window manager that refuses the panel the focus when it asks for it back.
    void setFocusReclaimRefusedForTesting(bool refused) { m_focusReclaimRefusedForTesting = refused; }

    // The origin that centres the panel horizontally on the visible area and puts its vertical
    // centre 30 % of the visible height below the top, moved down or up as far as needed to keep
    // it on the area.
    static QPoint upperThirdOrigin(const QRect& visibleArea, const QSize& windowSize);

    // Runs one binding as the panel does for a key, a click, Return or a row number.
    void run(const ActionBinding& binding);
    // Return: a shown calculator result until the selection was moved, else the selected row.
    void runSelection();

signals:
    // Asked at every show; without a receiver the grid shows no quota dots.
    void quotaRefreshRequested(const QList<ActionBinding>& bindings, const QuotaCompletion& done);
    // The inline toggles; the panel reads the new states back from its state providers.
    void keepAwakeToggleRequested();
    void desktopIconsToggleRequested();
    // An in-panel edit to validate and save.
    void bindingsEdited(const QList<ActionBinding>& bindings);
    // An application-window built-in for the router; `sourceWindow` was active when the panel opened.
    void appWindowActionRequested(const QString& builtInActionID,
        std::optional<FocusReturnTarget> focusReturnTarget, QWidget* sourceWindow);
    void settingsRequested();
    // The menu button and Ctrl+M: the tray menu pops up under `anchor`.
    void statusMenuRequested(QWidget* anchor);
    void expiryRequested();
    void calculatorRequested();
    void statsMetricRequested(StatsMetric metric);
    void appGroupCloseRequested(const ActionBinding& binding);
    void visibilityChanged(bool visible);
    // The panel has the focus, and with it the keys typed since its trigger.
    void activated();
    // The application to re-activate after the run going on, and nothing when it ends.
    void activeFocusReturnTargetChanged(const std::optional<FocusReturnTarget>& target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;

private:
    // The calculator row's fade-in and the network graph's glide, on or off.
    void applyReducedMotion(bool reduces);

    // PanelSearchPane::Sources
    std::optional<double> freshlyCopiedNumber() const override;
    // PanelKeyboardRouter::Host
    bool isActive() const override;
    bool isEditing() const override;
    void synchroniseResults() override;
    // Also PanelManageMenuSource's.
    std::optional<ActionBinding> bindingForKey(const QString& key) const override;
    QString searchText() const override;
    QStringList candidateTexts() const override;
    QSet<QString> unavailableGlobalKeys() const override;
    GlobalTriggerModifierSet triggerModifiers() const override;
    // PanelManageMenuSource
    QList<ActionBinding> allBindings() const override { return m_state.allBindings; }
    QWidget* pickerWindow() const override;

    void applyCalculatorAvailability();
    // The window leaves the screen and the input source of a search goes back. While the window
    // manager has not yet taken on a window just shown, unmapping it would be lost and leave it on
    // screen undrawn: the window then leaves once it is shown.
    void orderOut();
    // Another application has the focus that the panel had: it gets out of the way.
    void hideOnDeactivation();
    void handleDeactivation();
    void handleActivation();
    // The window system gave the panel the focus: the widgets follow it.
    void catchUpOnFocus();
    // Whether `window` stands on the panel: directly (the guide, a menu, a picker, a sheet), or
    // over menus and modal windows that do. What another window of ours opened is not.
    bool standsOnPanel(const QWindow& window) const;
    // A window standing on the panel that had the keys closed: the panel, or
    // a modal prompt still open over it, asks for the keyboard again, and the panel hides as on a
    // focus loss when the window manager refuses it. Nothing while the panel is hidden.
    void takeFocusBack();
    void connectKeyboard();
    // Escape: the panel leaves and the focus goes back to where the user came from.
    void dismissToFocusSource();
    void buildView();
    void buildManageMenu();
    void showGridMode();
    void positionInUpperThird();
    void recomputeResults();
    void leaveSearchModeAfterAction();
    // The search pane copied a calculator answer: the panel leaves and says so.
    void finishCalculatorCopy(const QString& copyText);
    void runSearchResult(int index);
    void moveSelection(int delta);
    void activateKey(const QString& key);
    void performCommand(PanelCommand command);
    void showStatusText(const QString& text);
    static QString statusLineText(const QString& text);
    void writeStatusLine(bool settingsLink = false);
    void refreshHints();
    // Every text of the chrome in the current language; the status line is left alone.
    void applyLocalizedTexts();
    void recordRecentAppLaunchIfNeeded(const ActionBinding& binding);
    void connectRunner();

    Services m_services;
    const PanelStateProviders& m_states;
    PanelState m_state;
    SearchInputSourceController m_searchInputSourceController;
    std::unique_ptr<PanelWindowView> m_view;
    PanelKeyboardRouter* m_keyboard;
    std::unique_ptr<BindingEditorCoordinator> m_bindingEditorCoordinator;
    std::unique_ptr<PanelManageMenu> m_manageMenu;
    BindingRunner m_runner;
    std::optional<FocusReturnTarget> m_focusReturnTarget;
    QPointer<QWidget> m_focusSourceWindow;
    bool m_forceSearchOnNextShow = false;
    bool m_keepStatusOnNextShow = false;
    bool m_shown = false;
    // The panel had the focus since it was last shown: losing it from now on hides it.
    bool m_hadFocus = false;
    bool m_hideWhenExposed = false;
    bool m_focusReclaimRefusedForTesting = false;
    // How long the window manager has to give the focus back once it was asked for.
    QTimer m_reclaimBound;
    // The window of this application that had the keys last, and the last one that had them
    // with the window system's focus: not a pop-up.
    QPointer<QWindow> m_lastFocusWindow;
    QPointer<QWindow> m_lastKeyWindow;
    bool m_keyForPanel = false; // the key being routed was typed into the panel
};

} // namespace quorvel
