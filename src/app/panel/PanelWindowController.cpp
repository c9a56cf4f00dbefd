#include "app/panel/PanelWindowController.h"

#include "app/editor/BindingEditorCoordinator.h"
#include "app/panel/ActionIcon.h"
#include "app/panel/NetworkWaveformView.h"
#include "app/panel/PanelDataFooterView.h"
#include "app/panel/PanelManageMenu.h"
#include "app/panel/PanelWindowView.h"
#include "core/actions/FeatureModuleID.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/l10n/SaveFailureText.h"
#include "core/panel/PanelHintComposer.h"
#include "core/settings/SettingsModel.h"
#include "core/shell/EventLog.h"
#include "core/shell/ReducedMotionSetting.h"
#include "core/triggers/DirectTriggerResolver.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QScreen>
#include <QWindow>

namespace quorvel {
namespace {

// As long as a shown panel waits for the focus with the keyboard held for it.
constexpr int reclaimBoundMilliseconds = 1000;

} // namespace

PanelWindowController::PanelWindowController(const QList<ActionBinding>& bindings, Services services,
    const PanelStateProviders& states, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_states(states)
    , m_state(bindings, QString(), m_services.settings->featureModuleState())
    , m_searchInputSourceController(m_services.inputSources
              ? m_services.inputSources
              : std::make_shared<UnavailableKeyboardInputSources>(),
          [settings = QPointer<SettingsModel>(m_services.settings)] {
              return settings && settings->searchAutoSwitchesInputSource();
          })
    , m_view(std::make_unique<PanelWindowView>(m_state, &m_services.settings->preferenceStore(),
          [settings = QPointer<SettingsModel>(m_services.settings)] {
              return settings ? settings->showTileActionNames() : false;
          }))
    , m_keyboard(new PanelKeyboardRouter(*this, this))
    , m_runner(
          PanelActionSource::panel, [executor = m_services.executor] { return executor; },
          m_services.focusReturner)
{
    if (!m_services.activation)
        m_services.activation = std::make_shared<UnavailablePanelActivation>();
    buildView();
    if (m_services.reducedMotion)
        connect(m_services.reducedMotion, &ReducedMotionSetting::changed, this,
            &PanelWindowController::applyReducedMotion);
    connectKeyboard();
    connectRunner();
    applyCalculatorAvailability();
    // The window exists from the start, polished and laid out, so that the first show only
    // maps it and a key typed the moment it appears already has a window to go to.
    m_view->ensurePolished();
    m_view->winId();
    m_view->layOut();
    (void)m_view->grab(); // fonts, styles and glyph caches warm before the first show
    qApp->installEventFilter(this);

    showGridMode();
    m_searchInputSourceController.exitSearch();
    m_view->searchPane()->reloadResults();
    writeStatusLine();
}

PanelWindowController::~PanelWindowController()
{
    if (qApp)
        qApp->removeEventFilter(this);
    m_services.activation->finish();
    m_searchInputSourceController.exitSearch();
}

void PanelWindowController::buildManageMenu()
{
    m_bindingEditorCoordinator = std::make_unique<BindingEditorCoordinator>();
    const PanelManageMenuSource& source = *this;
    m_manageMenu
        = std::make_unique<PanelManageMenu>(source, *m_bindingEditorCoordinator, *m_services.settings);
    connect(m_manageMenu.get(), &PanelManageMenu::keyActivationRequested, this,
        &PanelWindowController::activateKey);
    connect(m_manageMenu.get(), &PanelManageMenu::appGroupCloseRequested, this,
        &PanelWindowController::appGroupCloseRequested);
    connect(m_manageMenu.get(), &PanelManageMenu::bindingsApplyRequested, this,
        &PanelWindowController::applyBindings);
    connect(m_manageMenu.get(), &PanelManageMenu::statusChanged, this,
        [this](const QString& text) { setStatus(text, false); });
}

QWidget* PanelWindowController::pickerWindow() const
{
    return m_view.get();
}

void PanelWindowController::buildView()
{
    QPointer<PanelWindowController> self(this);
    KeyboardGridView* grid = m_view->keyGrid();
    buildManageMenu();
    connect(grid, &KeyboardGridView::keyActivated, this,
        [this](const QString& key) { m_manageMenu->handleTileClick(key, QCursor::pos()); });
    connect(grid, &KeyboardGridView::manageKeyRequested, this,
        [this](const QString& key) { m_manageMenu->popUp(key, QCursor::pos()); });

    PanelSearchPane* search = m_view->searchPane();
    search->setSources(this);
    connect(search, &PanelSearchPane::bindingRunRequested, this, &PanelWindowController::run);
    connect(
        search, &PanelSearchPane::calculatorAnswerCopied, this, &PanelWindowController::finishCalculatorCopy);
    connect(search, &PanelSearchPane::cancelRequested, this, &PanelWindowController::dismissPanel);
    connect(search, &PanelSearchPane::statusChanged, m_view->statusBar(), &PanelStatusBar::setStatusText);
    connect(search, &PanelSearchPane::searchEditingBegan, this,
        [this] { m_searchInputSourceController.enterSearch(); });
    connect(search, &PanelSearchPane::searchEditingEnded, this,
        [this] { m_searchInputSourceController.exitSearch(); });

    PanelStatusBar* bar = m_view->statusBar();
    connect(bar, &PanelStatusBar::panelDismissRequested, this, &PanelWindowController::dismissPanel);
    connect(bar, &PanelStatusBar::calculatorRequested, this, &PanelWindowController::calculatorRequested);
    connect(bar, &PanelStatusBar::expiryRequested, this, &PanelWindowController::expiryRequested);
    connect(bar, &PanelStatusBar::settingsRequested, this, &PanelWindowController::settingsRequested);
    connect(bar, &PanelStatusBar::keepAwakeToggleRequested, this, [this] {
        emit keepAwakeToggleRequested();
        refreshInlineToggleStates();
    });
    connect(bar, &PanelStatusBar::desktopIconsToggleRequested, this, [this] {
        emit desktopIconsToggleRequested();
        refreshInlineToggleStates();
    });
    connect(m_view->dataFooter(), &PanelDataFooterView::metricRequested, this,
        &PanelWindowController::statsMetricRequested);

    connect(m_view.get(), &PanelWindowView::deactivated, this, [this] { handleDeactivation(); });
    connect(m_view.get(), &PanelWindowView::activated, this, [this] { handleActivation(); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (!window)
            return;
        m_lastFocusWindow = window;
        // A pop-up (a menu, the list of a field's completions) takes the keys by a grab: the
        // window under it keeps the focus of the window system.
        if (window->type() != Qt::Popup)
            m_lastKeyWindow = window;
    });
    m_services.activation->setFocusGainedHandler([self] {
        if (self)
            self->catchUpOnFocus();
    });
    m_reclaimBound.setSingleShot(true);
    m_reclaimBound.setInterval(reclaimBoundMilliseconds);
    connect(&m_reclaimBound, &QTimer::timeout, this, [this] {
        // The window manager kept the focus elsewhere: the panel is left as on any focus loss.
        if (isVisible() && !QApplication::activeWindow()
            && !m_services.activation->holdsFocus(m_view->winId()))
            hideOnDeactivation();
    });
    applyLocalizedTexts();
}

void PanelWindowController::handleActivation()
{
    m_hadFocus = true;
    m_reclaimBound.stop();
    m_services.activation->finish();
    emit activated();
}

void PanelWindowController::catchUpOnFocus()
{
    // The toolkit lets a focus-out wait for a focus-in that may follow it, and hiding the panel
    // meanwhile leaves the panel's window as its focus window but no window active. Shown again
    // and focused before that wait ran out, the panel would hear of no change and never become
    // active; it is made so here, as the toolkit would have done.
    if (!m_shown)
        return;
    // This showing has the focus, announced by the toolkit or not: losing it from now on hides it.
    m_hadFocus = true;
    if (QGuiApplication::focusWindow() == m_view->windowHandle()
        && QApplication::activeWindow() != m_view.get())
        QApplication::setActiveWindow(m_view.get());
}

void PanelWindowController::handleDeactivation()
{
    if (!isVisible())
        return;
    if (m_services.activation->holdsFocus(m_view->winId())) {
        // Nothing took the focus: the toolkit is told again which window is active.
        m_view->activateWindow();
        return;
    }
    // A panel that never had the focus was not left: the window manager refused to hand it over
    // at the show, and the panel stays until the user clicks it or dismisses it.
    if (!m_hadFocus)
        return;
    hideOnDeactivation();
}

void PanelWindowController::takeFocusBack()
{
    if (!isVisible())
        return;
    // A prompt that follows the closed picker over the panel has the keys instead.
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* target = modal ? modal->window() : m_view.get();
    // The toolkit counts the parent of a closed modal dialog active at once, before and whether
    // or not the window manager gives it the focus: only the focus the X server has tells.
    if (target->isActiveWindow() && m_services.activation->holdsFocus(target->winId()))
        return;
    if (!m_focusReclaimRefusedForTesting) {
        // As at a show, keys typed before the window manager answers already go there.
        const quint64 window = target->winId();
        m_services.activation->prepare(window);
        target->raise();
        target->activateWindow();
        m_services.activation->activate(window);
    }
    m_reclaimBound.start();
}

bool PanelWindowController::standsOnPanel(const QWindow& window) const
{
    const QWindow* panel = m_view->windowHandle();
    const QWindow* over = window.transientParent();
    while (over && over != panel) {
        // A window that stands on its own between them, such as the guide kept above the panel,
        // has the keys back from what it opened itself.
        if (over->modality() == Qt::NonModal && over->type() != Qt::Popup)
            return false;
        over = over->transientParent();
    }
    return over != nullptr;
}

void PanelWindowController::connectKeyboard()
{
    PanelKeyboardRouter* keyboard = m_keyboard;
    connect(
        keyboard, &PanelKeyboardRouter::selectionRunRequested, this, &PanelWindowController::runSelection);
    connect(
        keyboard, &PanelKeyboardRouter::selectionMoveRequested, this, &PanelWindowController::moveSelection);
    connect(
        keyboard, &PanelKeyboardRouter::searchModeRequested, this, &PanelWindowController::enterSearchMode);
    connect(
        keyboard, &PanelKeyboardRouter::dismissRequested, this, &PanelWindowController::dismissToFocusSource);
    connect(keyboard, &PanelKeyboardRouter::commandRequested, this, &PanelWindowController::performCommand);
    connect(keyboard, &PanelKeyboardRouter::keyActivated, this, &PanelWindowController::activateKey);
    connect(keyboard, &PanelKeyboardRouter::statusRequested, this, &PanelWindowController::showStatusText);
    connect(keyboard, &PanelKeyboardRouter::beepRequested, this, [] { QApplication::beep(); });
    connect(keyboard, &PanelKeyboardRouter::searchResultRunRequested, this,
        &PanelWindowController::runSearchResult);
}

void PanelWindowController::dismissToFocusSource()
{
    const std::optional<FocusReturnTarget> target = m_focusReturnTarget;
    dismissPanel();
    if (target && m_services.focusReturner)
        m_services.focusReturner->restore(*target, 0);
}

bool PanelWindowController::isActive() const
{
    return m_keyForPanel && m_shown && m_view->isVisible();
}

bool PanelWindowController::isEditing() const
{
    return isSearchFieldEditing();
}

QString PanelWindowController::searchText() const
{
    return m_view->searchPane()->searchField()->text();
}

QStringList PanelWindowController::candidateTexts() const
{
    return m_view->searchPane()->rowCandidateTexts();
}

QSet<QString> PanelWindowController::unavailableGlobalKeys() const
{
    return m_states.unavailableGlobalTriggerKeys();
}

GlobalTriggerModifierSet PanelWindowController::triggerModifiers() const
{
    return m_services.settings->globalTriggerModifier();
}

bool PanelWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Every key of this application passes here before its window sees it; keys reach a
    // window first, then its focus widget, so only the window's delivery is looked at.
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide && m_shown && watched != m_view.get() && watched->isWidgetType()) {
        // A window on the panel that had the keys closed (a menu, a picker, a sheet or a prompt
        // of its own, or the guide): the panel is their parent and has them again, as a window
        // has after its sheet. The closing window leaves the screen first.
        const auto* widget = static_cast<QWidget*>(watched);
        QWindow* closing = widget->isWindow() ? widget->windowHandle() : nullptr;
        // A dialog closed with a pop-up still up over it (Return taking a completion, say) had
        // the keys under that pop-up, which the toolkit counted the focus window.
        const bool hadTheKeys = closing && (closing == m_lastFocusWindow || closing == m_lastKeyWindow);
        if (hadTheKeys && standsOnPanel(*closing))
            QTimer::singleShot(0, this, &PanelWindowController::takeFocusBack);
        return false;
    }
    if (type == QEvent::Expose && m_hideWhenExposed && watched == m_view->windowHandle()
        && m_view->windowHandle()->isExposed()) {
        m_hideWhenExposed = false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_shown)
                    m_view->hide();
            },
            Qt::QueuedConnection);
        return false;
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const PanelKeyEvent panelKey = PanelKeyEvent::from(*key);
    if (type == QEvent::KeyRelease) {
        m_keyboard->keyUp(panelKey);
        return false;
    }
    m_keyForPanel = watched == m_view->windowHandle();
    const bool swallowed = m_keyboard->keyDown(panelKey);
    m_keyForPanel = false;
    return swallowed;
}

void PanelWindowController::showPanel()
{
    // First of all, so that what the user types from here on waits for the panel.
    const quint64 window = m_view->winId();
    m_services.activation->prepare(window);
    refreshInlineToggleStates();

    QWidget* active = QApplication::activeWindow();
    m_focusSourceWindow = active == m_view.get() ? nullptr : active;
    m_focusReturnTarget = m_services.focusReturner ? m_services.focusReturner->capture() : std::nullopt;

    m_view->searchPane()->resetForShow();
    (void)m_view->searchPane()->buildAppIndexIfNeeded();
    m_view->keyGrid()->update(m_state.visibleBindings);

    const bool search
        = m_services.settings->panelOpenMode() == PanelOpenMode::search || m_forceSearchOnNextShow;
    m_forceSearchOnNextShow = false;
    if (!std::exchange(m_keepStatusOnNextShow, false))
        showStatusText(search ? QString() : L10n::tr(L10nKey::panelHint));
    refreshHints();
    positionInUpperThird();

    if (search)
        m_view->showSearchMode();
    else
        m_view->showGridMode();
    // Before the footer takes its first sample of this opening. Plasma announces no change of
    // its setting, so it is read again at every show.
    if (m_services.reducedMotion)
        applyReducedMotion(m_services.reducedMotion->reducesMotion());
    emit visibilityChanged(true);

    m_shown = true;
    // The toolkit can still count the panel active from its last showing, the focus-out of that
    // hiding waiting in its timer; that wait's deactivation, arriving before the window manager
    // focused the new showing, is no focus loss. Only a window that still has the focus had it.
    m_hadFocus = m_view->isActiveWindow() && m_services.activation->holdsFocus(window);
    m_hideWhenExposed = false;
    m_reclaimBound.stop();
    m_view->show();
    m_view->raise();
    m_view->activateWindow();
    m_services.activation->activate(window);

    if (search) {
        enterSearchMode(QString());
    } else {
        m_searchInputSourceController.exitSearch();
        showGridMode();
    }

    if (isSignalConnected(QMetaMethod::fromSignal(&PanelWindowController::quotaRefreshRequested))) {
        QPointer<PanelWindowController> self(this);
        emit quotaRefreshRequested(m_state.allBindings,
            [self](QHash<QString, QuotaLevel> levels, std::optional<QString>, QList<QuotaSignal> signalList) {
                if (self)
                    self->applyQuotaSnapshot(levels, signalList);
            });
    } else {
        m_view->keyGrid()->updateQuotaLevels({});
    }
    if (m_services.eventLog)
        m_services.eventLog->record(EventLog::Event::panelShown, EventLog::now());
}

void PanelWindowController::dismissPanel()
{
    orderOut();
}

void PanelWindowController::hideOnDeactivation()
{
    // Not a dismissal: what the panel showed stays for the next show to reset.
    orderOut();
}

void PanelWindowController::orderOut()
{
    m_searchInputSourceController.exitSearch();
    m_shown = false;
    m_reclaimBound.stop();
    m_services.activation->finish();
    // Only an X11 window manager takes a window on after the map request was sent.
    const QWindow* window = m_view->windowHandle();
    static const bool mapsThroughWindowManager = QGuiApplication::platformName() == QLatin1String("xcb");
    if (mapsThroughWindowManager && m_view->isVisible() && window && !window->isExposed())
        m_hideWhenExposed = true;
    else
        m_view->hide();
    emit visibilityChanged(false);
}

bool PanelWindowController::isVisible() const
{
    return m_shown && m_view->isVisible();
}

bool PanelWindowController::isSearchMode() const
{
    return m_view->isSearchMode();
}

QPoint PanelWindowController::upperThirdOrigin(const QRect& visibleArea, const QSize& windowSize)
{
    const int x = visibleArea.x() + (visibleArea.width() - windowSize.width()) / 2;
    const int centre = visibleArea.y() + qRound(0.3 * visibleArea.height());
    int y = centre - windowSize.height() / 2;
    // The bottom stays on the visible area, and so does the top, which holds the search field:
    // on a screen lower than about 810 pixels the centre cannot be that high.
    y = std::min(y, visibleArea.y() + visibleArea.height() - windowSize.height());
    y = std::max(y, visibleArea.y());
    return { x, y };
}

void PanelWindowController::positionInUpperThird()
{
    const QPoint mouse = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(mouse);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return; // the window system places it
    m_view->move(upperThirdOrigin(screen->availableGeometry(), m_view->size()));
}

void PanelWindowController::showGridMode()
{
    m_view->showGridMode();
}

std::optional<ActionBinding> PanelWindowController::bindingForKey(const QString& key) const
{
    const std::optional<QString> normalized = DirectTriggerResolver::normalizedKey(key);
    if (!normalized)
        return std::nullopt;
    for (const ActionBinding& binding : m_state.visibleBindings) {
        if (DirectTriggerResolver::normalizedKey(binding.directKey) == normalized)
            return binding;
    }
    return std::nullopt;
}

void PanelWindowController::activateKey(const QString& key)
{
    const std::optional<ActionBinding> binding = bindingForKey(key);
    if (!binding)
        return;
    if (KeyTile* tile = m_view->keyGrid()->tile(*DirectTriggerResolver::normalizedKey(key)))
        tile->flash();
    run(*binding);
}

void PanelWindowController::performCommand(PanelCommand command)
{
    PanelStatusBar* bar = m_view->statusBar();
    switch (command) {
    case PanelCommand::calculator:
        bar->openCalculatorFromStatus();
        return;
    case PanelCommand::expiry:
        bar->openExpiryFromStatus();
        return;
    case PanelCommand::keepAwake:
        bar->toggleKeepAwakeInline();
        return;
    case PanelCommand::desktopIcons:
        bar->toggleDesktopIconsInline();
        return;
    case PanelCommand::menu:
        bar->openSettingsFromStatus();
        return;
    case PanelCommand::settings:
        bar->openSettingsDirectly();
        return;
    }
}

void PanelWindowController::setStatus(const QString& text, bool settingsLink)
{
    m_state.setStatus(statusLineText(text));
    writeStatusLine(settingsLink);
}

void PanelWindowController::showStatusText(const QString& text)
{
    m_state.setStatus(statusLineText(text));
    writeStatusLine();
}

QString PanelWindowController::statusLineText(const QString& text)
{
    // One line holds little: a failure gives its reason and the file's own name there, and the
    // whole text, where the file lies included, goes to the system log.
    const QString shown = SaveFailureText::forStatusLine(text);
    if (shown != text)
        SystemLog::write("Quorvel: ", text);
    return shown;
}

void PanelWindowController::writeStatusLine(bool settingsLink)
{
    m_view->statusBar()->setStatus(m_state.statusMessage, settingsLink);
}

void PanelWindowController::refreshHints()
{
    const SettingsModel& settings = *m_services.settings;
    m_view->summonHint()->setText(PanelHintComposer::summonSegment(settings.globalTriggerModifier(),
        settings.modifierTapOpensPanel(), settings.spotlightStylePanelHotkey()));
    m_view->commandHint()->setText(L10n::tr(L10nKey::panelHintCommandLayer));
    m_view->layOut();
}

void PanelWindowController::refreshLocalizedChrome()
{
    applyLocalizedTexts();
    // Whatever was on the status line was in the old language: the hint replaces it.
    showStatusText(L10n::tr(L10nKey::panelHint));
}

void PanelWindowController::applyLocalizedTexts()
{
    m_view->searchPane()->refreshLocalizedTexts();
    m_view->statusBar()->refreshLocalizedChrome();
    m_view->dataFooter()->refreshLocalizedChrome();
    refreshHints();
    updateCalculatorRow();
    m_view->keyGrid()->update(m_state.visibleBindings);
}

void PanelWindowController::connectNotify(const QMetaMethod& signal)
{
    // The menu button pops the tray menu up only once someone shows it; until then it opens the
    // settings directly.
    if (signal != QMetaMethod::fromSignal(&PanelWindowController::statusMenuRequested))
        return;
    connect(m_view->statusBar(), &PanelStatusBar::statusMenuRequested, this,
        &PanelWindowController::statusMenuRequested, Qt::UniqueConnection);
}

void PanelWindowController::setExpiryAttentionSummary(const ExpiryAttentionSummary& summary)
{
    m_view->statusBar()->setExpiryAttentionSummary(summary);
}

void PanelWindowController::refreshInlineToggleStates()
{
    m_view->statusBar()->setInlineToggleStates(
        m_states.keepAwakeIsActive(), m_states.desktopIconsAreHidden());
}

std::optional<double> PanelWindowController::freshlyCopiedNumber() const
{
    return m_states.calculatorClipboardNumber();
}

void PanelWindowController::updateStatsSnapshot(const std::optional<SystemStatsSnapshot>& snapshot)
{
    m_view->dataFooter()->updateSnapshot(snapshot);
}

void PanelWindowController::applyReducedMotion(bool reduces)
{
    m_view->searchPane()->setReduceMotion(reduces);
    m_view->dataFooter()->waveform()->setSystemReducesMotion(reduces);
}

void PanelWindowController::showAwaitingStatsSnapshot()
{
    m_view->dataFooter()->showAwaitingSnapshot();
}

void PanelWindowController::applyQuotaSnapshot(
    const QHash<QString, QuotaLevel>& levels, const QList<QuotaSignal>& signalList)
{
    // A refresh that answers after the panel closed belongs to an opening that is over; the
    // next opening asks again.
    if (!isVisible())
        return;
    m_view->keyGrid()->updateQuotaLevels(levels);
    m_view->dataFooter()->applyQuotaSignals(signalList);
}

void PanelWindowController::updateBindings(const QList<ActionBinding>& bindings)
{
    m_state.updateBindings(bindings);
    m_view->keyGrid()->update(m_state.visibleBindings);
    m_view->searchPane()->reloadResults();
}

void PanelWindowController::refreshFeatureModules()
{
    m_state.updateFeatureModuleState(m_services.settings->featureModuleState());
    updateBindings(m_state.allBindings);
    applyCalculatorAvailability();
}

void PanelWindowController::applyCalculatorAvailability()
{
    m_view->statusBar()->setCalculatorAvailable(
        m_services.settings->featureModuleState().isEnabled(FeatureModuleID::calculator));
}

void PanelWindowController::applyBindings(const QList<ActionBinding>& bindings, bool persist)
{
    updateBindings(bindings);
    if (persist)
        emit bindingsEdited(bindings);
}

} // namespace quorvel
