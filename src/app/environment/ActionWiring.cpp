// Action execution and its platform services: running applications, window arrangement, text
// recognition and translation, the URL opener (QUORVEL_OPEN_LOG), the action registry and the
// executor.
#include "environment/AppEnvironment.h"

#include "capture/RecentScreenCaptureStore.h"
#include "environment/DesktopServices.h"
#include "execution/ActionExecutor.h"
#include "execution/UnavailableTextTranslator.h"
#include "platform/clipboard/DesktopClipboard.h"
#include "platform/ocr/TesseractTextRecognizer.h"
#include "settings/SettingsModel.h"
#include "feedback/FloatingFeedbackPresenter.h"
#include "l10n/L10n.h"
#include "platform/dbus/KeepAwakeService.h"
#include "translation/TranslatorLauncher.h"

#include "foundation/SystemLog.h"

namespace quorvel {

namespace {

// Lives as long as the process: its inhibitions end with the process at the latest.
KeepAwakeService& keepAwake()
{
    static KeepAwakeService service;
    return service;
}

void showToggleReceipt(const QString& message)
{
    FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt {message}, 2.4);
}

} // namespace

void AppEnvironment::wireRunningApplications() { }

void AppEnvironment::wireWindowArrangement() { }

// No on-device translator exists here: clipboard translation and the translator window say so.
void AppEnvironment::wireTextServices() { m_translator = std::make_shared<UnavailableTextTranslator>(); }

void AppEnvironment::wireActionExecution()
{
    // Without a GUI application (the bootstrap and process tests) there is no clipboard to act
    // on, and nothing runs bindings.
    if (!DesktopClipboard::applicationClipboard())
        return;
    ActionRegistry registry(DesktopServices::makeURLOpener(m_environment), m_pasteboard);
    registry.recognizer = DesktopServices::textRecognizer();
    registry.barcodeRecognizer = DesktopServices::makeBarcodeRecognizer();
    registry.translator = m_translator;
    m_runningApps = DesktopServices::makeRunningAppController();
    registry.runningApps = m_runningApps;
    registry.shellRunner = DesktopServices::makeShellScriptRunner();
    m_appGroupSession = std::make_shared<AppGroupSession>();
    registry.appGroupSession = m_appGroupSession;
    // The store lives in this object, declared before the executor, so it outlives every run.
    registry.recentScreenCaptureStore = std::shared_ptr<RecentScreenCaptureRecording>(
        m_recentScreenCaptureStore.get(), [](RecentScreenCaptureRecording*) { });
    SettingsModel* settings = &m_settings;
    registry.appGroupRetrigger = [settings] { return settings->appGroupRetrigger(); };
    registry.appRetriggerHides = [settings] { return settings->appRetriggerHides(); };
    m_actionExecutor = std::make_unique<ActionExecutor>(std::move(registry), m_pasteboard);
}

void AppEnvironment::showTranslator()
{
    QClipboard* clipboard = DesktopClipboard::applicationClipboard();
    if (!clipboard)
        return;
    if (!m_translatorLauncher)
        m_translatorLauncher = std::make_unique<TranslatorLauncher>(m_translator, *clipboard);
    (void)m_translatorLauncher->show();
}

void AppEnvironment::prewarmTextRecognition() { DesktopServices::warmUpTextRecognition(); }

bool AppEnvironment::keepAwakeIsActive() const { return keepAwake().isActive(); }

bool AppEnvironment::toggleKeepAwake()
{
    const bool active = keepAwake().toggle();
    if (!keepAwake().lastFailure().isEmpty()) {
        SystemLog::write("Quorvel: keep awake failed: ", keepAwake().lastFailure());
        showToggleReceipt(keepAwake().lastFailure());
    } else {
        showToggleReceipt(L10n::tr(active ? L10nKey::receiptKeepAwakeOn : L10nKey::receiptKeepAwakeOff));
    }
    m_panel->refreshInlineToggleStates();
    return active;
}

DesktopIconsSwitch AppEnvironment::desktopIconsSwitch() const
{
    return DesktopIconsSwitch(DesktopIconsSwitch::desktopNamed(m_environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"))));
}

bool AppEnvironment::desktopIconsAreHidden() const { return desktopIconsSwitch().isHidden(); }

// Where the desktop offers no switch for its files, the toggle changes nothing and says so.
bool AppEnvironment::toggleDesktopIcons()
{
    const std::optional<bool> hidden = desktopIconsSwitch().toggle();
    if (!hidden)
        showToggleReceipt(L10n::tr(L10nKey::receiptDesktopToggleFailed));
    else
        showToggleReceipt(L10n::tr(*hidden ? L10nKey::receiptDesktopIconsHidden : L10nKey::receiptDesktopIconsShown));
    m_panel->refreshInlineToggleStates();
    return hidden.value_or(desktopIconsAreHidden());
}

} // namespace quorvel
