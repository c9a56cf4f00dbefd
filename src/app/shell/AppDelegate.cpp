#include "app/shell/AppDelegate.h"

#include "app/actions/ActionWiring.h"
#include "app/annotation/AnnotationWiring.h"
#include "app/bindings/BindingsWiring.h"
#include "app/clipboard/ClipboardWiring.h"
#include "app/desk/DeskToolsWiring.h"
#include "app/desk/MarkdownEditorClient.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/PlatformServices.h"
#include "app/expiry/ExpiryWiring.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/feedback/SaveFailureNotice.h"
#include "app/panel/PanelWindowController.h"
#include "app/panel/PanelWindowView.h"
#include "app/panel/PanelWiring.h"
#include "app/recording/RecordingWiring.h"
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsWiring.h"
#include "app/shell/ExitDeadline.h"
#include "app/shell/QtTranslations.h"
#include "app/shell/TrayController.h"
#include "app/shell/TriggerController.h"
#include "app/status/StatusWiring.h"
#include "app/views/ApplicationKeys.h"
#include "app/views/OpenMenuKeys.h"
#include "core/annotation/AnnotationLibrary.h"
#include "core/clipboard/ClipboardMonitor.h"
#include "core/clipboard/ClipboardPasteboard.h"
#include "core/execution/ActionExecutor.h"
#include "core/execution/FeedbackTiming.h"
#include "core/expiry/ExpiryStore.h"
#include "core/foundation/DataFolder.h"
#include "core/foundation/StaleTemporaryFiles.h"
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/settings/LaunchExperiencePolicy.h"
#include "core/settings/PreferenceFileStore.h"
#include "core/settings/SettingsModel.h"
#include "core/shell/EscapeKeyWatch.h"
#include "core/shell/HookFile.h"
#include "core/shell/PidFile.h"
#include "core/shell/RuntimeLaunchPolicy.h"
#include "core/shell/StaleSiblingPolicy.h"
#include "core/shell/SupportDiagnostics.h"
#include "core/triggers/DirectTriggerResolver.h"
#include "core/windows/PanelWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonValue>
#include <QPointer>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>

namespace quorvel {
namespace {

constexpr double clipboardFlushFallbackSeconds = 3.0;
// A history save whose bytes have not moved for this long is stuck: the quit stops waiting for
// it. A busy disk takes well under a second for each block a save sends it.
constexpr double clipboardSaveStallSeconds = 2.0;
constexpr int totalGridKeys = 38;
constexpr const char* clipboardFlushFailed = "Quorvel clipboard flush failed during termination: ";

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

StatusTrayIcon* AppDelegate::statusTrayIcon() const
{
    return m_tray ? m_tray->statusTrayIcon() : nullptr;
}

StatusMenu* AppDelegate::statusMenu() const
{
    return m_tray ? m_tray->statusMenu() : nullptr;
}

StatsTrayTile* AppDelegate::statsTile() const
{
    return m_tray ? m_tray->statsTile() : nullptr;
}

void AppDelegate::didFinishLaunching(const InstanceRequest& ownRequest)
{
    // No display here has a notch to make room for: the tile keeps the density the user chose,
    // or the full one.
    m_settings->seedStatsTileDensityIfUnset(false);
    const RuntimeLaunchPolicy policy = RuntimeLaunchPolicy::fromEnvironment(m_processEnvironment);
    m_platform = std::make_unique<PlatformServices>(m_processEnvironment);
    FloatingFeedbackPresenter::shared().setEscapeKeyProbe(m_platform->escapeKeyProbe());
    FloatingFeedbackPresenter::shared().setEscapeKeyWatch(m_platform->makeEscapeKeyWatch());
    FloatingFeedbackPresenter::shared().setReducedMotion(&m_platform->reducedMotion());
    // The platform first: the checks below ask it which older copies still run. The stale
    // screenshot export options are brought forward by the capture wiring, not here.
    terminateStaleSiblingInstances();
    removeStaleTemporaryFiles();
    // A tray application: closing its last window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Language and appearance before any window or menu is made, so that none is built twice.
    applyAppLanguage();
    applyAppearance();
    // The tray icon and its menu come up first, so that the user sees Ombril running while the
    // subsystems are still being made; its panel and favourites reach the triggers once they exist.
    m_tray = std::make_unique<TrayController>(*m_settings, m_processEnvironment, *m_platform);
    connect(m_tray.get(), &TrayController::updateCheckRequested, this, [this] { checkForUpdates(); });
    connect(m_tray.get(), &TrayController::quitRequested, this, [this] { quit(); });
    m_tray->show();
    // With no menu bar to hold them, the application menu's keys work in every window that leaves
    // them, and the chords an open menu shows while it is open.
    m_applicationKeys = std::make_unique<ApplicationKeys>();
    connect(m_applicationKeys.get(), &ApplicationKeys::settingsRequested, this, [this] {
        if (m_environment)
            m_environment->settingsWindows().showSettings();
    });
    connect(m_applicationKeys.get(), &ApplicationKeys::quitRequested, this, [this] { quit(); });
    m_openMenuKeys = std::make_unique<OpenMenuKeys>();
    m_environment = std::make_unique<AppEnvironment>(*m_settings, m_processEnvironment, *m_platform);
    connectEnvironment();
    reportDataFiles();
    // The badge reads the expiry list and asks the notification server: it starts once the
    // launcher is ready, so that the first key never waits for it.
    QTimer::singleShot(0, this, [this] {
        if (m_environment)
            m_environment->expiry().startBadgeMonitoring();
    });
    // (A bootstrap-check run never gets here: the process entry checks and exits instead.)
    // Global keys last among the subsystems: a chord pressed now finds every subsystem it may
    // open made.
    m_triggers = std::make_unique<TriggerController>(*m_settings, *m_platform, *m_environment, *m_tray);
    connect(m_tray.get(), &TrayController::panelToggleRequested, m_triggers.get(),
        &TriggerController::togglePanel);
    connect(
        m_tray.get(), &TrayController::bindingRunRequested, m_triggers.get(), &TriggerController::runBinding);
    m_triggers->registerAtLaunch(m_startNotice);
    // Automation waits on these files: by now the tray icon, the panel and the global keys are in
    // place, and every subsystem it may drive is made.
    PidFile::writeIfRequested(m_processEnvironment);
    ReadyFile::writeIfRequested(m_processEnvironment);
    // The recognition engine is not loaded here but when recognition becomes likely, so that an
    // idle launcher stays small.
    connect(m_settings.get(), &SettingsModel::didChange, this, &AppDelegate::handleSettingsChanged);
    if (policy.opensMemoryManagementAtLaunch)
        QTimer::singleShot(0, this, [this] { m_environment->status().showResourceManagement(); });
    // From here on, refused chords are news worth a status line, and a launch presentation that
    // arrived during the setup is shown now that there is something to show.
    m_applicationSetupCompleted = true;
    m_triggers->setReportsLaterRefusals(true);
    if (m_pendingInitialLaunchOrigin) {
        const LaunchOrigin origin = *m_pendingInitialLaunchOrigin;
        m_pendingInitialLaunchOrigin.reset();
        presentInitialLaunchExperience(origin);
    }

    // The first launch is this platform's open-application event; it arrives after the
    // sequence, like a queued event, and its files follow it.
    const LaunchOrigin origin
        = m_processEnvironment.value(QStringLiteral("QUORVEL_LAUNCH_ORIGIN")) == QStringLiteral("login")
        ? LaunchOrigin::loginItem
        : LaunchOrigin::userInitiated;
    QTimer::singleShot(0, this, [this, origin, files = ownRequest.files] {
        handleInitialOpenApplication(origin);
        openFiles(files);
        const QList<InstanceRequest> waiting = *std::exchange(m_requestsBeforeOwn, std::nullopt);
        for (const InstanceRequest& request : waiting)
            handleInstanceRequest(request);
    });
}

void AppDelegate::handleInstanceRequest(const InstanceRequest& request)
{
    if (m_requestsBeforeOwn) {
        m_requestsBeforeOwn->append(request);
        return;
    }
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
        m_platform->runningCopies(QStringLiteral("ombril"), DataFolder::path(m_processEnvironment)),
        QCoreApplication::applicationPid());
    if (stale.isEmpty())
        return;
    SystemLog::write("Quorvel: asking older copies to quit: ", QString::number(stale.size()));
    // Chords the old copies held are free once they are gone.
    m_platform->terminateProcesses(stale, StaleSiblingPolicy::forceAfterSeconds, [self = QPointer(this)] {
        if (self && self->m_triggers)
            self->m_triggers->registerChordsAgain();
    });
}

void AppDelegate::removeStaleTemporaryFiles()
{
    // This instance holds the data folder's single-instance lock, so nothing else writes
    // there. The preferences folder is shared with test instances of other data folders:
    // only files older than any save could take are left-overs.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QStringList removed = StaleTemporaryFiles::remove(DataFolder::path(m_processEnvironment), now);
    removed += StaleTemporaryFiles::remove(
        QFileInfo(PreferenceFileStore::defaultPath(m_processEnvironment)).absolutePath(), now.addSecs(-60));
    if (!removed.isEmpty())
        SystemLog::write("Quorvel: removed unfinished saves: ", removed.join(QStringLiteral(", ")));
}

void AppDelegate::reportDataFiles()
{
    AnnotationLibrary& library = m_environment->annotation().library();
    const QStringList removed = library.removeLeftovers(QDateTime::currentDateTimeUtc());
    if (!removed.isEmpty())
        SystemLog::write(
            "Quorvel: removed annotation library left-overs: ", removed.join(QStringLiteral(", ")));

    // A file the user keeps data in that could not be read is told once per start, by name.
    QStringList notices;
    if (const std::optional<QString> notice = m_defaults->loadNotice())
        notices.append(*notice);
    if (const QString& notice = m_environment->clipboard().monitor().loadNotice(); !notice.isEmpty())
        notices.append(notice);
    if (const std::optional<QString> notice = library.openNotice())
        notices.append(*notice);
    if (const std::optional<QString> notice = m_environment->bindings().loadNotice())
        notices.append(*notice);
    // Read now rather than at the first badge, so that one receipt tells every file.
    ExpiryStore& expiries = m_environment->expiry().store();
    (void)expiries.load();
    if (const std::optional<QString>& notice = expiries.unreadableNotice())
        notices.append(*notice);
    if (!notices.isEmpty()) {
        m_startNotice = SaveFailureNotice::showAtStart(notices);
        // The receipt fades; the status line keeps the notice until the user has seen the panel.
        if (PanelWindowController* panel = m_environment->panel().controller())
            panel->keepStatusOnNextShow();
    }

    // Settings change on any thread; the user hears of a failed save on the main one.
    const QPointer<AppDelegate> self(this);
    m_defaults->setSaveFailureHandler([self](const QString& reason) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, reason] {
                if (self && self->m_environment)
                    SaveFailureNotice::show(self->m_environment->services(),
                        L10n::tr(L10nKey::preferencesNotSavedFormat, reason));
            },
            Qt::QueuedConnection);
    });
}

void AppDelegate::connectEnvironment()
{
    m_tray->setEnvironment(m_environment.get());
    connect(&m_environment->panel(), &PanelWiring::statusMenuRequested, m_tray.get(),
        &TrayController::popUpMenuFromPanel);
    connect(&m_environment->expiry(), &ExpiryWiring::badgeCountChanged, m_tray.get(),
        &TrayController::setExpiryBadgeCount);
    connect(&m_environment->recording(), &RecordingWiring::stateChanged, m_tray.get(),
        &TrayController::setRecordingState);
    // The quit waits for a recording's movie and GIF as long as they are being written, and so
    // for the history's save.
    m_environment->recording().reportWorkProgressTo(ExitDeadline::workProgress());
    if (auto save = m_environment->clipboard().monitor().saveProgress())
        ExitDeadline::spareWhileWriting(
            std::move(save), clipboardSaveStallSeconds, "the clipboard history save");
    connect(&m_environment->recording(), &RecordingWiring::recordingEnded, this, [this] {
        if (m_terminationGate)
            m_terminationGate->recordingFinished();
    });
    // The editor's window has the application menu's keys too, passed on over its socket:
    // the settings come in front of it, and its quit is Ombril's (the editor then asks about
    // unsaved text in its own window).
    MarkdownEditorClient& markdown = m_environment->deskTools().markdown();
    connect(&markdown, &MarkdownEditorClient::settingsRequested, this, [this] {
        SettingsWiring& settings = m_environment->settingsWindows();
        settings.showSettings();
        // The key was typed in another process: a plain activation from here may lose to the
        // editor's window.
        if (const QWidget* window = settings.settingsWindow())
            m_environment->services().focusReturner().bringForward(static_cast<quint32>(window->winId()));
    });
    connect(&markdown, &MarkdownEditorClient::quitRequested, this, [this] { quit(); });
    // A start on the seed bindings is a problem the user should see without opening anything.
    const BindingsWiring& bindings = m_environment->bindings();
    if (bindings.usedSeedFallback()) {
        m_tray->setFailure(bindings.startupMessages().constLast(), true);
        SystemLog::write("Quorvel: ", bindings.startupMessages().constLast());
        // The launch's status line says why the seeds are in use; the panel's hint would hide it.
        if (PanelWindowController* panel = m_environment->panel().controller())
            panel->keepStatusOnNextShow();
    }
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
        = m_defaults->value(QLatin1StringView(LaunchExperiencePolicy::onboardingVersionDefaultsKey))
              .value_or(QJsonValue(0));
    const int version = stored.toInt(0);
    if (const std::optional<LaunchPresentation> presentation
        = LaunchExperiencePolicy::initialPresentation(version, origin))
        present(*presentation);
}

void AppDelegate::present(LaunchPresentation presentation)
{
    if (!m_environment)
        return;
    m_environment->services().panel().showPanel();
    if (presentation != LaunchPresentation::panelWithOnboarding)
        return;
    // Once the panel is up, the guide opens over it: the panel stays above every other window,
    // and only a window of its own stays above the panel and keeps the keys.
    QTimer::singleShot(0, this, [this] {
        if (!m_environment)
            return;
        const PanelWindowController* panel = m_environment->panel().controller();
        m_environment->settingsWindows().showOnboarding(panel ? &panel->view() : nullptr);
    });
}

void AppDelegate::openFiles(const QStringList& files)
{
    if (!m_environment || files.isEmpty())
        return;
    PanelWindow& panel = m_environment->services().panel();
    if (panel.isVisible())
        panel.dismissPanel();
    m_environment->deskTools().markdown().openFiles(files);
}

QString AppDelegate::diagnosticsReport() const
{
    int boundKeys = 0;
    if (m_environment) {
        for (const ActionBinding& binding : m_environment->bindings().bindings()) {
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
    if (!m_platform)
        return;
    (void)m_platform->pasteboard()->writeText(diagnosticsReport());
    FloatingFeedbackPresenter::shared().showReceipt(
        ActionReceipt { L10n::tr(L10nKey::diagnosticsCopied) }, FeedbackTiming::receiptSeconds);
}

void AppDelegate::checkForUpdates()
{
    m_updater->checkForUpdates();
    if (!m_updater->canCheckForUpdates())
        FloatingFeedbackPresenter::shared().showReceipt(
            ActionReceipt { L10n::tr(L10nKey::menuUpdatesByPackageManager) }, FeedbackTiming::receiptSeconds);
}

AppTerminationGate& AppDelegate::terminationGate()
{
    if (!m_terminationGate) {
        AppTerminationGate::Callbacks callbacks;
        callbacks.cancelJobs = [this] {
            if (ActionExecutor* executor = m_environment ? m_environment->services().executor() : nullptr)
                executor->cancelRunningJob();
        };
        // The preferences' pending write goes out beside the history, within the history's
        // time: the flush is done once both are. A failed preferences write was logged and told
        // when it failed; the flush's outcome is the history's. (Without an environment the
        // store's own end writes what is pending.)
        callbacks.startClipboardFlush = [this](AppTerminationGate::FlushCompletion completion) {
            if (!m_environment) {
                completion(std::nullopt);
                return;
            }
            struct Waiting {
                int left = 2;
                std::optional<QString> historyError;
                AppTerminationGate::FlushCompletion completion;
            };
            const auto waiting
                = std::make_shared<Waiting>(Waiting { 2, std::nullopt, std::move(completion) });
            const auto oneDone = [waiting] {
                if (--waiting->left == 0)
                    waiting->completion(waiting->historyError);
            };
            m_defaults->flush(this, [oneDone](const std::optional<QString>&) { oneDone(); });
            m_environment->clipboard().flushHistory([waiting, oneDone](std::optional<QString> error) {
                waiting->historyError = std::move(error);
                oneDone();
            });
        };
        callbacks.clipboardSaveMoving = [this] {
            const auto save = m_environment ? m_environment->clipboard().monitor().saveProgress() : nullptr;
            return save
                && save->movedWithin(std::chrono::duration_cast<WriteProgress::Clock::duration>(
                    std::chrono::duration<double>(clipboardSaveStallSeconds)));
        };
        callbacks.stopRecording = [this] {
            if (m_environment)
                m_environment->recording().router().stopActiveRecording();
        };
        // Edited Markdown documents are asked about in the editor's own process, whose window
        // keeps the question (and the text) open past Ombril's end; the quit waits only for the
        // editor's reply, and for at most two seconds of it.
        callbacks.settleUnsavedDocuments = [this](std::function<void()> settled) {
            if (!m_environment) {
                settled();
                return;
            }
            m_environment->deskTools().markdown().askBeforeQuit(
                [settled = std::move(settled)](bool) { settled(); });
        };
        callbacks.scheduleAfter = [this](double seconds, std::function<void()> block) {
            QTimer::singleShot(static_cast<int>(seconds * 1000), this, std::move(block));
        };
        callbacks.logFlushFailure
            = [](const QString& error) { SystemLog::write(clipboardFlushFailed, error); };
        callbacks.reply = [this] { emit terminationApproved(); };
        m_terminationGate
            = std::make_unique<AppTerminationGate>(clipboardFlushFallbackSeconds, std::move(callbacks));
    }
    return *m_terminationGate;
}

void AppDelegate::quit()
{
    AppTerminationGate& gate = terminationGate();
    if (gate.terminationRequested())
        return;
    gate.requestTermination(recordingPhase());
    if (gate.didReply())
        return;
    // Told once the gate knows what it waits for: whoever watches the wait reads it.
    emit terminationRequested();
    // The GIF a stopped recording still turns into is shown for as long as it takes.
    if (m_environment && m_environment->recording().isExportingGif())
        FloatingFeedbackPresenter::shared().beginWorking(L10n::tr(L10nKey::recordingExportingGIF));
}

QStringList AppDelegate::pendingQuitWork() const
{
    return m_terminationGate ? m_terminationGate->pendingWork() : QStringList();
}

QString AppDelegate::pendingRecordingWork() const
{
    if (!m_terminationGate || !m_terminationGate->waitsForRecording())
        return {};
    return m_environment && m_environment->recording().isExportingGif()
        ? QStringLiteral("the GIF export")
        : QStringLiteral("the screen recording");
}

AppTerminationGate::RecordingPhase AppDelegate::recordingPhase() const
{
    if (!m_environment)
        return AppTerminationGate::RecordingPhase::idle;
    switch (m_environment->recording().state()) {
    case ScreenRecordingState::recording:
    case ScreenRecordingState::paused:
        return AppTerminationGate::RecordingPhase::recording;
    case ScreenRecordingState::finalizing:
        return AppTerminationGate::RecordingPhase::stopping;
    case ScreenRecordingState::idle:
        break;
    }
    return AppTerminationGate::RecordingPhase::idle;
}

} // namespace quorvel
