/*
 * Builds the action executor out of the platform's services and gives the window router its
 * handlers for the built-ins handled here. The constructor registers those handlers first; then,
 * only where a clipboard exists, it fills a registry, moves it into the executor and publishes the
 * executor through the services, from which the destructor withdraws it. Each switch follows one
 * path: flip the platform state, show a receipt, refresh the panel's buttons. The
 * running-application service and the group session are shared between the registry and the
 * closing of a group, so both work on the same objects.
 */
#include "app/actions/ActionWiring.h"

#include "app/capture/CaptureWiring.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/ClipboardPlatform.h"
#include "app/environment/DesktopPlatform.h"
#include "app/environment/EnginePlatform.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/translation/TranslatorLauncher.h"
#include "core/actions/AppGroupSession.h"
#include "core/actions/AppGroupTarget.h"
#include "core/actions/BuiltInActionID.h"
#include "core/actions/LauncherPath.h"
#include "core/actions/RunningAppControlling.h"
#include "core/capture/RecentScreenCaptureStore.h"
#include "core/execution/ActionExecutor.h"
#include "core/execution/FeedbackTiming.h"
#include "core/execution/UnavailableTextTranslator.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"
#include "core/settings/SettingsModel.h"
#include "core/shell/DesktopIconsSwitching.h"
#include "core/shell/KeepAwakeSwitching.h"
#include "core/shell/WindowArranging.h"
#include "core/windows/PanelWindow.h"

namespace quorvel {
namespace {

// Also handed to the script runner as its callback, so receipts from there last as long as the
// ones shown here.
void showReceipt(const QString& message)
{
    FloatingFeedbackPresenter::shared().showReceipt(
        ActionReceipt { message }, FeedbackTiming::receiptSeconds);
}

} // namespace

ActionWiring::ActionWiring(AppServices& services, DesktopPlatform& desktopPlatform,
    ClipboardPlatform& clipboardPlatform, EnginePlatform& enginePlatform, CaptureWiring& capture)
    : m_services(services)
    , m_desktopPlatform(desktopPlatform)
    , m_clipboardPlatform(clipboardPlatform)
    , m_enginePlatform(enginePlatform)
    // No on-device translator exists here: clipboard translation and the translator window say so.
    , m_translator(std::make_shared<UnavailableTextTranslator>())
    , m_runningApps(m_desktopPlatform.runningApps())
    , m_appGroupSession(std::make_shared<AppGroupSession>())
{
    // Comes before the clipboard check, so the router has these handlers even where no executor is
    // made.
    registerAppWindowActions();
    // Without a GUI application (the bootstrap and process tests) there is no clipboard to act
    // on, and nothing runs bindings.
    if (!m_clipboardPlatform.applicationClipboard())
        return;
    ActionRegistry registry(m_desktopPlatform.urlOpener(), m_clipboardPlatform.clipboardAccess());
    registry.recognizer = m_enginePlatform.textRecognizer();
    registry.barcodeRecognizer = m_enginePlatform.barcodeRecognizer();
    registry.translator = m_translator;
    registry.runningApps = m_runningApps;
    registry.shellRunner = m_desktopPlatform.makeScriptRunner(showReceipt);
    registry.appGroupSession = m_appGroupSession;
    // The store outlives the executor: its owner is built before this and destroyed after.
    registry.recentScreenCaptureStore = std::shared_ptr<RecentScreenCaptureRecording>(
        &capture.recentScreenCaptureStore(), [](RecentScreenCaptureRecording*) {});
    registry.screenCapturer = capture.screenCapturer();
    registry.screenCapturePostProcessor = capture.postProcessor();
    // The two callbacks below read the setting at each call, so a change applies without
    // rebuilding the registry. They hold a plain pointer, so the settings must outlive the
    // executor.
    SettingsModel* settings = &services.settings();
    registry.appGroupRetrigger = [settings] { return settings->appGroupRetrigger(); };
    registry.appRetriggerHides = [settings] { return settings->appRetriggerHides(); };
    // The registry is moved away here; every field has to be filled in before this line.
    m_executor = std::make_unique<ActionExecutor>(std::move(registry));
    services.setExecutor(m_executor.get());
}

ActionWiring::~ActionWiring()
{
    // The services hold a plain pointer. It is cleared in the destructor's body, which runs before
    // the member m_executor is destroyed, so no one can fetch a dead executor in between.
    m_services.setExecutor(nullptr);
}

void ActionWiring::registerAppWindowActions()
{
    AppWindowRouter& router = m_services.router();
    const std::pair<QString, WindowArrangement> placements[] = {
        { BuiltInActionID::windowLeftHalf, WindowArrangement::leftHalf },
        { BuiltInActionID::windowRightHalf, WindowArrangement::rightHalf },
        { BuiltInActionID::windowMaximize, WindowArrangement::maximize },
        { BuiltInActionID::windowCenter, WindowArrangement::center },
    };
    // The arrangement is copied into the lambda because `placement` refers to a local array that
    // is gone by the time the action runs.
    for (const auto& placement : placements) {
        router.registerAction(placement.first,
            [this, arrangement = placement.second](
                const std::optional<FocusReturnTarget>& target) { arrangeWindow(arrangement, target); });
    }
    // The handler drops the answered state, since the receipt already tells the user, and gives
    // the focus back last.
    router.registerAction(
        BuiltInActionID::toggleKeepAwake, [this](const std::optional<FocusReturnTarget>& target) {
            (void)toggleKeepAwake();
            m_services.router().restoreFocus(target);
        });
    router.registerAction(
        BuiltInActionID::toggleDesktopIcons, [this](const std::optional<FocusReturnTarget>& target) {
            (void)toggleDesktopIcons();
            m_services.router().restoreFocus(target);
        });
    // Unlike the other handlers, this one ignores the focus target and hands no focus back.
    router.registerAction(BuiltInActionID::openTranslator,
        [this](const std::optional<FocusReturnTarget>&) { showTranslator(); });
}

void ActionWiring::prewarmTextRecognition()
{
    m_enginePlatform.warmUpTextRecognition();
}

void ActionWiring::arrangeWindow(
    WindowArrangement arrangement, const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    // Without a target the active window is moved; the arranger refuses our own windows.
    const quint32 window = focusReturnTarget ? focusReturnTarget->window : 0;
    // Window 0 stands for "no target". A refusal only changes what the user is told: the focus
    // goes back either way.
    if (!m_desktopPlatform.windowArranger().arrange(arrangement, window))
        showReceipt(L10n::tr(L10nKey::actionErrorWindowArrangeNoWindow));
    m_services.router().restoreFocus(focusReturnTarget);
}

void ActionWiring::showTranslator()
{
    QClipboard* clipboard = m_clipboardPlatform.applicationClipboard();
    // This can be reached without a clipboard, because the action is registered before the
    // constructor checks for one.
    if (!clipboard)
        return;
    // The launcher is kept after the first call, so later calls show the same one.
    if (!m_translatorLauncher)
        m_translatorLauncher = std::make_unique<TranslatorLauncher>(m_translator, *clipboard);
    (void)m_translatorLauncher->show();
}

bool ActionWiring::keepAwakeIsActive() const
{
    return m_desktopPlatform.keepAwake().isActive();
}

bool ActionWiring::toggleKeepAwake()
{
    KeepAwakeSwitching& keepAwake = m_desktopPlatform.keepAwake();
    // The state answered by the toggle decides both the receipt and the return value; it is not
    // queried a second time.
    const bool active = keepAwake.toggle();
    // Nothing held reads as off, as the switch then shows; why goes to the log only.
    if (const QString failure = keepAwake.lastFailure(); !failure.isEmpty())
        SystemLog::write("Quorvel: keep awake failed: ", failure);
    showReceipt(L10n::tr(active ? L10nKey::receiptKeepAwakeOn : L10nKey::receiptKeepAwakeOff));
    m_services.panel().refreshInlineToggleStates();
    return active;
}

bool ActionWiring::desktopIconsAreHidden() const
{
    return m_desktopPlatform.desktopIcons().isHidden();
}

// Where the desktop offers no switch for its files, the toggle changes nothing and says so.
bool ActionWiring::toggleDesktopIcons()
{
    // An empty answer means that the switch failed; otherwise the value is the new state, true for
    // hidden.
    const std::optional<bool> hidden = m_desktopPlatform.desktopIcons().toggle();
    if (!hidden)
        showReceipt(L10n::tr(L10nKey::receiptDesktopToggleFailed));
    else
        showReceipt(
            L10n::tr(*hidden ? L10nKey::receiptDesktopIconsHidden : L10nKey::receiptDesktopIconsShown));
    m_services.panel().refreshInlineToggleStates();
    // After a failure the current state is queried and answered, so the caller gets a real value
    // either way. The argument is evaluated on success too, though its result is then unused.
    return hidden.value_or(desktopIconsAreHidden());
}

// Works in two passes: it first collects the running members, then asks them to quit. That way a
// group with nothing running is reported as kept open and its session is not touched. With three
// members, two of them running and one refusing to quit, the status counts 1.
void ActionWiring::closeAppGroup(const ActionBinding& binding)
{
    if (binding.kind != ActionBindingKind::appGroup)
        return;
    QStringList running;
    for (const QString& member : AppGroupTarget::decode(binding.target)) {
        // The expanded path is what gets stored, so the check and the later request to quit name
        // the application in the same way.
        const QString path = LauncherPath::expand(member);
        if (m_runningApps->isRunning(path))
            running.append(path);
    }
    PanelWindow& panel = m_services.panel();
    if (running.isEmpty()) {
        panel.setStatus(L10n::tr(L10nKey::actionTitleGroupKeptOpen) + QStringLiteral(": ")
                + L10n::displayTitle(binding, L10n::current()),
            false);
        return;
    }
    int asked = 0;
    for (const QString& path : running)
        asked += m_runningApps->quit(path) ? 1 : 0;
    // Reached only when at least one member was running. The registry holds this same session, so
    // the executor's side sees the mark too.
    m_appGroupSession->markClosed(binding.id);
    panel.setStatus(L10n::tr(L10nKey::appGroupClosedReceiptFormat, asked), false);
}

} // namespace quorvel
