#include "app/clipboard/ClipboardWiring.h"

#include "app/annotation/AnnotationPinsAndLibrary.h"
#include "app/annotation/AnnotationWiring.h"
#include "app/clipboard/AutoPasteAlert.h"
#include "app/clipboard/ClipboardHistoryWindow.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/environment/ClipboardPlatform.h"
#include "app/environment/EnginePlatform.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/feedback/SaveFailureNotice.h"
#include "app/views/HiddenWindowRelease.h"
#include "core/actions/BuiltInActionID.h"
#include "core/actions/FeatureModuleID.h"
#include "core/clipboard/AutoPasteCoordinator.h"
#include "core/clipboard/ClipboardMonitor.h"
#include "core/clipboard/FreshClipboardNumber.h"
#include "core/clipboard/NoticeDrivenPollTimer.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"
#include "core/windows/PanelWindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

#include <chrono>
#include <thread>

namespace quorvel {
namespace {
constexpr qint64 clipboardHistoryCapacity = 200;
constexpr qint64 clipboardImageByteLimit = 52428800; // 50 MiB

// A test stands in for a data folder on a mount that stopped answering (a hard NFS mount whose
// server went away): each history save hands its bytes to a temporary file beside the history,
// then waits in its sync for ever.
ClipboardHistoryPersistence::Writer writerWhoseSyncNeverReturns()
{
    return [](const QString& path, const AtomicFile::Producer& produce, WriteProgress& progress) {
        QFile temporary(path + QStringLiteral(".tmp-never-synced"));
        if (temporary.open(QIODevice::WriteOnly)) {
            produce([&](QByteArrayView piece) {
                progress.advanced();
                return temporary.write(piece.data(), piece.size()) == piece.size();
            });
            temporary.flush();
        }
        progress.waitingForDisk(true);
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
        return AtomicFile::Outcome {};
    };
}
} // namespace

ClipboardWiring::ClipboardWiring(AppServices& services, ClipboardPlatform& clipboardPlatform,
    EnginePlatform& enginePlatform, AnnotationWiring& annotation)
    : m_services(services)
    , m_clipboardPlatform(clipboardPlatform)
    , m_enginePlatform(enginePlatform)
    , m_annotation(annotation)
    , m_pasteboard(m_clipboardPlatform.pasteboard())
    , m_monitoringAllowed(services.launchPolicy().allowsClipboardMonitoring)
{
    ClipboardMonitor::Configuration configuration;
    // Without a bindings store the history stays in memory: no file in a shared folder.
    if (services.hasDataFolder())
        configuration.historyFilePath
            = QDir(services.dataFolder()).filePath(QStringLiteral("clipboard-history.json"));
    configuration.capacity = clipboardHistoryCapacity;
    configuration.imageByteLimit = clipboardImageByteLimit;
    if (services.environment().value(QStringLiteral("QUORVEL_HISTORY_SYNC_NEVER_RETURNS"))
        == QStringLiteral("1"))
        configuration.historyWriter = writerWhoseSyncNeverReturns();
    // Every adapter of this platform counts a change only as it gives notice of it.
    m_monitor = std::make_unique<ClipboardMonitor>(
        *m_pasteboard, std::make_unique<NoticeDrivenPollTimer>(), std::move(configuration));
    // An image just copied is what text is most often read from next.
    connect(m_monitor.get(), &ClipboardMonitor::historySaveFailed, this,
        [this](const QString& message) { SaveFailureNotice::show(m_services, message); });
    connect(m_monitor.get(), &ClipboardMonitor::captureTooLarge, this,
        [this] { SaveFailureNotice::show(m_services, L10n::tr(L10nKey::clipboardItemTooLargeToKeep)); });
    connect(m_monitor.get(), &ClipboardMonitor::historyChanged, this, [this] {
        const ClipboardEntryList& entries = m_monitor->store().entries();
        if (!entries.isEmpty() && entries.first().kind == ClipboardItemKind::image)
            m_enginePlatform.warmUpTextRecognition();
    });
    connect(&services.settings(), &SettingsModel::didChange, this, [this](const QString& changedKey) {
        if (SettingsModel::defaultsKey(changedKey) == SettingsDefaultsKey::disabledFeatureModules)
            syncMonitorLifecycle();
    });
    syncMonitorLifecycle();

    services.router().registerWindow(
        BuiltInActionID::openClipboardHistory, [this]() -> QWidget* { return m_window.get(); },
        [this](const std::optional<FocusReturnTarget>& target) { showClipboardHistory(target); });
    // Its texts are built in one language: the next request builds it in the new one.
    connect(&services, &AppServices::languageChanged, this, [this] {
        if (!m_window)
            return;
        m_window->hide();
        m_window.reset();
    });
}

ClipboardWiring::~ClipboardWiring()
{
    // The window hands picks to the coordinator: it goes first.
    m_window.reset();
    m_coordinator.reset();
}

void ClipboardWiring::makeHistoryWindow()
{
    // The coordinator outlives a window dropped for a language change: a paste may be under way.
    if (!m_coordinator)
        makeAutoPasteCoordinator();
    m_window = std::make_unique<ClipboardHistoryWindow>(
        *m_monitor, *m_coordinator, AutoPasteSequenceScheduler::live());
    HiddenWindowRelease::watch(m_window.get());
    connect(m_window.get(), &ClipboardHistoryWindow::pinEntryRequested, this,
        [this](const ClipboardEntry& entry) {
            m_annotation.pinsAndLibrary().pinClipboardEntry(entry, *m_monitor);
        });
    // Escape and Close give the focus back to where the history was opened; a pick does it itself.
    connect(m_window.get(), &ClipboardHistoryWindow::dismissed, this,
        [this] { m_services.router().restoreFocus(m_openedOver); });
}

void ClipboardWiring::makeAutoPasteCoordinator()
{
    ClipboardPlatform& platform = m_clipboardPlatform;
    AutoPasteCoordinator::Presentation presentation;
    presentation.status = [this](const QString& text) { m_services.panel().setStatus(text, false); };
    presentation.receipt = [](const QString& text, double seconds) {
        FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt { text }, seconds);
    };
    presentation.explain
        = [this](AutoPasteCoordinator::Explanation explanation, std::function<void(bool)> answered) {
              AutoPasteAlert::open(explanation, m_window.get(), std::move(answered));
          };
    m_coordinator = std::make_unique<AutoPasteCoordinator>(
        AutoPasteCoordinator::Services { m_services.settings(), platform.autoPasteTrustChecker(),
            platform.autoPasteKeyPoster(), platform.autoPasteTargetWindows(),
            AutoPasteSequenceScheduler::live(), QCoreApplication::applicationPid() },
        std::move(presentation));
}

void ClipboardWiring::showClipboardHistory(const std::optional<FocusReturnTarget>& focusReturnTarget)
{
    if (!m_window)
        makeHistoryWindow();
    m_openedOver = focusReturnTarget;
    m_window->showForPick(focusReturnTarget);
}

void ClipboardWiring::syncMonitorLifecycle()
{
    Q_ASSERT(QThread::currentThread() == thread());
    const bool wanted = m_monitoringAllowed
        && m_services.settings().featureModuleState().isEnabled(FeatureModuleID::clipboardHistory);
    m_monitor->setEnabled(wanted);
    if (wanted) {
        // Only the first start records what is on the clipboard already; switching the module
        // on later never records what was copied while it was off.
        m_monitor->start(ClipboardMonitor::pollInterval,
            m_previousCollectionState ? ClipboardMonitor::StartBehavior::skipCurrent
                                      : ClipboardMonitor::StartBehavior::captureCurrent);
    } else {
        m_monitor->stop();
    }
    m_previousCollectionState = wanted;
}

void ClipboardWiring::flushHistory(AppTerminationGate::FlushCompletion completion)
{
    m_monitor->flush([completion = std::move(completion)](ClipboardHistoryPersistence::Outcome outcome) {
        completion(outcome.ok ? std::nullopt : std::optional<QString>(outcome.error));
    });
}

std::optional<double> ClipboardWiring::freshlyCopiedNumber() const
{
    return FreshClipboardNumber::offered([pasteboard = m_pasteboard] { return pasteboard->text(); },
        m_monitor->store().entries(), m_monitor->lastCopyBackAt(), QDateTime::currentDateTimeUtc());
}

} // namespace quorvel
