#include "shell/AppDelegate.h"

#include "actions/FeatureModuleID.h"
#include "feedback/FloatingFeedbackPresenter.h"
#include "foundation/DataFolder.h"
#include "foundation/StaleTemporaryFiles.h"
#include "foundation/SystemLog.h"
#include "l10n/L10n.h"
#include "settings/LaunchExperiencePolicy.h"
#include "settings/PreferenceFileStore.h"
#include "settings/SettingsModel.h"
#include "panel/PanelWindowController.h"
#include "platform/proc/SameUserProcesses.h"
#include "shell/BindingRunner.h"
#include "shell/DateTrayIcon.h"
#include "shell/HookFile.h"
#include "shell/PidFile.h"
#include "shell/RuntimeLaunchPolicy.h"
#include "shell/StaleSiblingPolicy.h"
#include "shell/StatusMenu.h"
#include "shell/StatusTrayIcon.h"
#include "shell/SupportDiagnostics.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonValue>
#include <QMenu>
#include <QMessageBox>
#include <QSysInfo>

namespace quorvel {
namespace {

constexpr double clipboardFlushFallbackSeconds = 3.0;
constexpr double recordingStopFallbackSeconds = 10.0;
constexpr double maximumModifierTapSeconds = 0.3;
// An old copy gets longer than its own 3.0 s clipboard flush before it is forced, so forcing it
// never cuts its last history write short; the chords are taken over half a second later.
constexpr double siblingForceAfterSeconds = 3.5;
constexpr double siblingHotkeyRetryAfterSeconds = 4.0;
constexpr int totalGridKeys = 38;
constexpr const char* captureHotkeyRegistrationFailed = "Quorvel capture hotkey registration failed: ";
constexpr const char* clipboardFlushFailed = "Quorvel clipboard flush failed during termination: ";

bool isWaylandSession(const QProcessEnvironment& environment)
{
    return !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
        || environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QStringLiteral("wayland");
}

} // namespace

AppDelegate::AppDelegate(const QProcessEnvironment& environment, QObject* parent)
    : QObject(parent)
    , m_processEnvironment(environment)
    , m_defaults(std::make_shared<PreferenceFileStore>(PreferenceFileStore::defaultPath(environment)))
    , m_settings(std::make_unique<SettingsModel>(m_defaults, environment))
    , m_updater(std::make_unique<UnavailableSoftwareUpdater>())
{
    if (RuntimeLaunchPolicy::fromEnvironment(environment).startsUpdater)
        m_updater->start();
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::didFinishLaunching(const InstanceRequest& ownRequest)
{
    // 1. No display of this platform has a notch.
    m_settings->seedStatsTileDensityIfUnset(false);
    // 2.
    const RuntimeLaunchPolicy policy = RuntimeLaunchPolicy::fromEnvironment(m_processEnvironment);
    // 3. The screenshot export options migration belongs to the annotation library's wiring.
    // 4.
    terminateStaleSiblingInstances();
    removeStaleTemporaryFiles();
    // 5. A tray application: closing its last window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // 6, 7.
    applyAppLanguage();
    applyAppearance();
    // 8, 9. The date item re-arms its own midnight refresh.
    configureStatusItem();
    applyMenuBarDateVisibility();
    // 10, 11.
    m_environment = std::make_unique<AppEnvironment>(*m_settings, m_processEnvironment);
    // 12 to 18.
    installEnvironmentCallbacks();
    m_environment->syncTransientCaptureMonitor();
    m_environment->startExpiryNotificationRouting();
    // 19.
    m_environment->startExpiryBadgeMonitoring();
    // 20.
    PidFile::writeIfRequested(m_processEnvironment);
    ReadyFile::writeIfRequested(m_processEnvironment);
    // 21 cannot happen: the process entry ran the bootstrap check instead of launching.
    // 22 to 26.
    createTriggerServices();
    registerLaunchHotkeys();
    configureModifierTapMonitor();
    startDoubleTapMonitor();
    // 27, 28.
    observeSettings();
    m_environment->prewarmTextRecognition();
    // 29.
    if (policy.opensMemoryManagementAtLaunch)
        QTimer::singleShot(0, this, [this] { m_environment->showResourceManagement(); });
    // 30, 31.
    m_applicationSetupCompleted = true;
    if (m_pendingInitialLaunchOrigin) {
        const LaunchOrigin origin = *m_pendingInitialLaunchOrigin;
        m_pendingInitialLaunchOrigin.reset();
        presentInitialLaunchExperience(origin);
    }

    // The first launch is this platform's open-application event; it arrives after the
    // sequence, like a queued event, and its files follow it.
    const LaunchOrigin origin = m_processEnvironment.value(QStringLiteral("QUORVEL_LAUNCH_ORIGIN")) == QStringLiteral("login")
        ? LaunchOrigin::loginItem
        : LaunchOrigin::userInitiated;
    QTimer::singleShot(0, this, [this, origin, files = ownRequest.files] {
        handleInitialOpenApplication(origin);
        openFiles(files);
    });
}

void AppDelegate::handleInstanceRequest(const InstanceRequest& request)
{
    SystemLog::write("Quorvel: request from a second launch: ",
                     request.isReopen() ? QStringLiteral("reopen")
                                        : QStringLiteral("open %1 file(s)").arg(request.files.size()));
    if (request.isReopen())
        present(LaunchExperiencePolicy::reopenPresentation);
    else
        openFiles(request.files);
}

void AppDelegate::terminateStaleSiblingInstances()
{
    // Several test copies may run side by side.
    if (m_processEnvironment.contains(QStringLiteral("QUORVEL_BINDINGS_DIR")))
        return;
    const QList<qint64> stale = StaleSiblingPolicy::staleProcessIds(
        SameUserProcesses::runningCopies(QStringLiteral("ombril"), DataFolder::path(m_processEnvironment)),
        QCoreApplication::applicationPid());
    if (stale.isEmpty())
        return;
    SystemLog::write("Quorvel: asking older copies to quit: ", QString::number(stale.size()));
    if (!m_siblings)
        m_siblings = std::make_unique<SameUserProcesses>();
    m_siblings->terminate(stale, siblingForceAfterSeconds);
    // Chords the old copies held are free once they are gone.
    QTimer::singleShot(static_cast<int>(siblingHotkeyRetryAfterSeconds * 1000), this, [this] {
        if (m_environment && m_hotkeyService)
            registerLaunchHotkeys();
    });
}

void AppDelegate::removeStaleTemporaryFiles()
{
    // This instance holds the data folder's single-instance lock, so nothing else writes
    // there. The preferences folder is shared with test instances of other data folders:
    // only files older than any save could take are left-overs.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QStringList removed = StaleTemporaryFiles::remove(DataFolder::path(m_processEnvironment), now);
    removed += StaleTemporaryFiles::remove(QFileInfo(PreferenceFileStore::defaultPath(m_processEnvironment)).absolutePath(),
                                           now.addSecs(-60));
    if (!removed.isEmpty())
        SystemLog::write("Quorvel: removed unfinished saves: ", removed.join(QStringLiteral(", ")));
}

void AppDelegate::configureStatusItem()
{
    m_statusTray = std::make_unique<StatusTrayIcon>();
    connect(m_statusTray.get(), &StatusTrayIcon::leftClicked, this, &AppDelegate::togglePanel);
    rebuildStatusItemMenu();
    applyStatusItemPresentation();
    m_statusTray->show();
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        SystemLog::write("Quorvel: ", QStringLiteral("no system tray is running; the tray icon appears when one starts."));
}

void AppDelegate::rebuildStatusItemMenu()
{
    if (!m_statusTray)
        return;
    QStringList notes;
    if (isWaylandSession(m_processEnvironment))
        notes.append(L10n::tr(L10nKey::menuWaylandGlobalKeysNote));
    StatusMenu::Handlers handlers;
    handlers.openPanel = [this] { togglePanel(); };
    handlers.togglePauseRecording = [] { };
    handlers.stopRecording = [this] {
        if (m_environment)
            m_environment->stopActiveRecording();
    };
    handlers.openExpiryDashboard = [this] {
        if (m_environment)
            m_environment->runMenuBarFavorite(QStringLiteral("openExpiryDashboard"));
    };
    handlers.runFavorite = [this](const QString& id) {
        if (m_environment)
            m_environment->runMenuBarFavorite(id);
    };
    handlers.toggleKeepAwake = [this](bool) { return m_environment && m_environment->toggleKeepAwake(); };
    handlers.toggleDesktopIcons = [this](bool) { return m_environment && m_environment->toggleDesktopIcons(); };
    handlers.keepAwakeState = [this] { return m_environment && m_environment->keepAwakeIsActive(); };
    handlers.desktopIconsHiddenState = [this] { return m_environment && m_environment->desktopIconsAreHidden(); };
    handlers.showSettings = [this] {
        if (m_environment)
            m_environment->showSettings();
    };
    handlers.checkForUpdates = [this] { m_updater->checkForUpdates(); };
    handlers.quit = [this] { quit(); };
    const QList<ActionCatalogEntry> favorites
        = m_settings->menuBarFavoriteSlots().visibleEntries(m_settings->featureModuleState());
    auto menu = std::make_unique<StatusMenu>(favorites, notes, std::move(handlers));
    m_statusTray->setMenu(menu->menu());
    QObject::connect(menu->menu(), &QMenu::aboutToHide, menu->menu(), [this] {
        if (!std::exchange(m_statusMenuOpenedFromPanel, false) || !m_environment)
            return;
        // After the chosen item has run: the item may still want the panel.
        QTimer::singleShot(0, this, [this] {
            if (m_environment && m_environment->panel().isVisible())
                m_environment->panel().dismissPanel();
        });
    });
    m_statusMenu = std::move(menu);
}

void AppDelegate::popUpStatusMenuFromPanel(QWidget* anchor)
{
    if (!m_statusMenu || !anchor)
        return;
    m_statusMenuOpenedFromPanel = true;
    m_statusMenu->menu()->popup(anchor->mapToGlobal(QPoint(0, anchor->height() + 6)));
}

void AppDelegate::applyStatusItemPresentation()
{
    if (!m_statusTray)
        return;
    StatusItemPresentation::Input input;
    input.recording = m_recordingIndicatorState;
    input.working = m_isWorkingIndicatorVisible;
    input.expiryBadgeCount = m_expiryBadgeCount;
    input.failureMessage = m_menuBarFailureMessage;
    input.needsAttention = m_menuBarNeedsAttention;
    m_statusTray->apply(StatusItemPresentation::decide(input));
}

void AppDelegate::applyMenuBarDateVisibility()
{
    if (m_settings->showMenuBarDate() && !m_dateItem) {
        m_dateItem = std::make_unique<DateTrayIcon>();
        connect(m_dateItem.get(), &DateTrayIcon::clicked, this, [this] {
            if (m_environment)
                m_environment->runMenuBarFavorite(QStringLiteral("openCalendar"));
        });
    } else if (!m_settings->showMenuBarDate()) {
        m_dateItem.reset();
    }
}

void AppDelegate::installEnvironmentCallbacks()
{
    m_environment->onShowOnboarding = [this] { showOnboarding(); };
    m_environment->onCopyDiagnostics = [this] { copyDiagnostics(); };
    m_environment->onShowAbout = [] {
        auto* about = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Ombril"),
                                      QStringLiteral("Ombril %1").arg(QCoreApplication::applicationVersion()));
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->show();
        about->activateWindow();
    };
    m_environment->onRecordingStateChanged = [this](bool isRecording) {
        if (!isRecording)
            terminationGate().recordingFinished();
    };
    m_environment->updaterAutoCheckProvider = [this] { return m_updater->automaticallyChecksForUpdates(); };
    m_environment->updaterAutoCheckSetter = [this](bool value) { m_updater->setAutomaticallyChecksForUpdates(value); };
    m_environment->onExpiryBadgeChanged = [this](int count) {
        m_expiryBadgeCount = count;
        applyStatusItemPresentation();
    };
    m_environment->onGlobalTriggersChanged = [this](const QStringList& keys) { return globalTriggersChanged(keys); };
    if (auto* panel = dynamic_cast<PanelWindowController*>(&m_environment->panel()))
        panel->setStatusMenuHandler([this](QWidget* anchor) { popUpStatusMenuFromPanel(anchor); });
    // A start on the seed bindings is a problem the user should see without opening anything.
    if (m_environment->usedSeedFallback()) {
        m_menuBarFailureMessage = m_environment->startupMessages().constLast();
        m_menuBarNeedsAttention = true;
        SystemLog::write("Quorvel: ", m_environment->startupMessages().constLast());
        applyStatusItemPresentation();
    }
}

bool AppDelegate::syncCaptureModeHotkeyForFeatureModules()
{
    if (!m_hotkeyService)
        return true;
    if (!m_settings->featureModuleState().isEnabled(FeatureModuleID::screenshot)) {
        m_hotkeyService->unregisterCaptureModeHotkey();
        return true;
    }
    try {
        m_hotkeyService->registerCaptureModeHotkey();
        return true;
    } catch (const HotkeyRegistrationError& error) {
        SystemLog::write(captureHotkeyRegistrationFailed, QString::fromUtf8(error.what()));
        return false;
    }
}

void AppDelegate::configureModifierTapMonitor()
{
    if (!m_modifierTapMonitor)
        m_modifierTapMonitor = std::make_unique<UnavailableModifierTapMonitor>();
    m_modifierTapMonitor->stop();
    if (m_settings->modifierTapOpensPanel()) {
        (void)m_modifierTapMonitor->start(m_settings->globalTriggerModifier(), maximumModifierTapSeconds, [this] {
            m_environment->eventLog().record(EventLog::Event::openPanelRequested, EventLog::now());
            togglePanel();
        });
    }
}

void AppDelegate::startDoubleTapMonitor()
{
    if (!m_doubleTapMonitor)
        m_doubleTapMonitor = std::make_unique<UnavailableModifierDoubleTapMonitor>();
    (void)m_doubleTapMonitor->start(
        [this](GlobalTriggerModifier modifier, std::optional<DoubleTapSide> side) { runDoubleTap(modifier, side); });
}

void AppDelegate::handleInitialOpenApplication(LaunchOrigin origin)
{
    if (m_handledInitialOpenApplicationEvent)
        return;
    m_handledInitialOpenApplicationEvent = true;
    // A test run never presents anything.
    if (m_processEnvironment.contains(QStringLiteral("QUORVEL_BINDINGS_DIR")))
        return;
    if (m_applicationSetupCompleted)
        presentInitialLaunchExperience(origin);
    else
        m_pendingInitialLaunchOrigin = origin;
}

void AppDelegate::presentInitialLaunchExperience(LaunchOrigin origin)
{
    const QJsonValue stored
        = m_defaults->value(QLatin1StringView(LaunchExperiencePolicy::onboardingVersionDefaultsKey)).value_or(QJsonValue(0));
    const int version = stored.toInt(0);
    if (const std::optional<LaunchPresentation> presentation
        = LaunchExperiencePolicy::initialPresentation(version, origin))
        present(*presentation);
}

void AppDelegate::present(LaunchPresentation presentation)
{
    if (!m_environment)
        return;
    m_environment->panel().showPanel();
    if (presentation == LaunchPresentation::panelWithOnboarding)
        QTimer::singleShot(0, this, [this] { showOnboarding(); });
}

void AppDelegate::showOnboarding()
{
    if (m_environment)
        (void)m_environment->toolWindows().showOnboarding();
}

void AppDelegate::openFiles(const QStringList& files)
{
    if (!m_environment)
        return;
    for (const QString& file : files) {
        if (m_environment->panel().isVisible())
            m_environment->panel().dismissPanel();
        m_environment->openMarkdownFile(file);
    }
}

void AppDelegate::handleHotkeyAction(const HotkeyAction& action)
{
    if (m_modifierTapMonitor)
        m_modifierTapMonitor->noteOwnHotkeyFired();
    if (m_doubleTapMonitor)
        m_doubleTapMonitor->resetDetectors();
    if (action.kind() == HotkeyAction::Kind::openPanel || action.kind() == HotkeyAction::Kind::openPanelSearch) {
        m_environment->eventLog().record(EventLog::Event::openPanelRequested, EventLog::now());
        if (action.kind() == HotkeyAction::Kind::openPanelSearch)
            togglePanelSearch();
        else
            togglePanel();
    } else {
        dispatchTriggerAction(action);
    }
}

void AppDelegate::togglePanel()
{
    if (!m_environment)
        return;
    PanelWindow& panel = m_environment->panel();
    if (panel.isVisible())
        panel.dismissPanel();
    else
        panel.showPanel();
}

void AppDelegate::setStatus(const QString& text, bool settingsLink)
{
    if (m_environment)
        m_environment->panel().setStatus(text, settingsLink);
}

QString AppDelegate::diagnosticsReport() const
{
    int boundKeys = 0;
    if (m_environment) {
        for (const ActionBinding& binding : m_environment->bindings()) {
            if (DirectTriggerResolver::normalizedKey(binding.directKey))
                ++boundKeys;
        }
    }
    SupportDiagnostics::PlatformFacts facts;
    facts.shortVersion = QCoreApplication::applicationVersion();
    facts.buildVersion = QCoreApplication::applicationVersion();
    facts.systemVersion = QSysInfo::prettyProductName();
    return SupportDiagnostics::report(*m_settings, boundKeys, totalGridKeys, facts);
}

void AppDelegate::copyDiagnostics()
{
    QGuiApplication::clipboard()->setText(diagnosticsReport());
    FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt{L10n::tr(L10nKey::diagnosticsCopied)}, 2.4);
}

AppTerminationGate& AppDelegate::terminationGate()
{
    if (!m_terminationGate) {
        AppTerminationGate::Callbacks callbacks;
        callbacks.startClipboardFlush = [this](AppTerminationGate::FlushCompletion completion) {
            if (!m_environment) {
                completion(std::nullopt);
                return;
            }
            m_environment->flushClipboardHistory(std::move(completion));
        };
        callbacks.stopRecording = [this] {
            if (m_environment)
                m_environment->stopActiveRecording();
        };
        callbacks.scheduleAfter = [this](double seconds, std::function<void()> block) {
            QTimer::singleShot(static_cast<int>(seconds * 1000), this, std::move(block));
        };
        callbacks.logFlushFailure = [](const QString& error) { SystemLog::write(clipboardFlushFailed, error); };
        callbacks.reply = [this] { emit terminationApproved(); };
        m_terminationGate = std::make_unique<AppTerminationGate>(
            clipboardFlushFallbackSeconds, recordingStopFallbackSeconds, std::move(callbacks));
    }
    return *m_terminationGate;
}

void AppDelegate::quit()
{
    const AppTerminationGate::RecordingPhase phase
        = m_environment ? m_environment->recordingPhase() : AppTerminationGate::RecordingPhase::idle;
    terminationGate().requestTermination(phase);
}

} // namespace quorvel
