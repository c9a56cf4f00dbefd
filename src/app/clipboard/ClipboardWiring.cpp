#include "clipboard/ClipboardWiring.h"

#include "actions/FeatureModuleID.h"
#include "clipboard/ClipboardMonitor.h"
#include "clipboard/FreshClipboardNumber.h"
#include "clipboard/RunLoopPollTimer.h"
#include "environment/AppServices.h"
#include "environment/PlatformServices.h"
#include "settings/SettingsModel.h"

#include <QDateTime>
#include <QDir>
#include <QThread>

namespace quorvel {
namespace {
constexpr qint64 clipboardHistoryCapacity = 200;
constexpr qint64 clipboardImageByteLimit = 52428800; // 50 MiB
} // namespace

ClipboardWiring::ClipboardWiring(AppServices& services)
    : m_services(services)
    , m_pasteboard(services.platform().pasteboard())
    , m_monitoringAllowed(services.launchPolicy().allowsClipboardMonitoring)
{
    ClipboardMonitor::Configuration configuration;
    // Without a bindings store the history stays in memory: no file in a shared folder.
    if (services.hasDataFolder())
        configuration.historyFilePath = QDir(services.dataFolder()).filePath(QStringLiteral("clipboard-history.json"));
    configuration.capacity = clipboardHistoryCapacity;
    configuration.imageByteLimit = clipboardImageByteLimit;
    m_monitor = std::make_unique<ClipboardMonitor>(*m_pasteboard, std::make_unique<RunLoopPollTimer>(), std::move(configuration));
    // An image just copied is what text is most often read from next.
    connect(m_monitor.get(), &ClipboardMonitor::historyChanged, this, [this] {
        const ClipboardEntryList& entries = m_monitor->store().entries();
        if (!entries.isEmpty() && entries.first().kind == ClipboardItemKind::image)
            m_services.platform().warmUpTextRecognition();
    });
    connect(&services.settings(), &SettingsModel::didChange, this, [this](const QString& changedKey) {
        if (SettingsModel::defaultsKey(changedKey) == SettingsDefaultsKey::disabledFeatureModules)
            syncMonitorLifecycle();
    });
    syncMonitorLifecycle();
}

ClipboardWiring::~ClipboardWiring() = default;

void ClipboardWiring::syncMonitorLifecycle()
{
    Q_ASSERT(QThread::currentThread() == thread());
    const bool wanted
        = m_monitoringAllowed && m_services.settings().featureModuleState().isEnabled(FeatureModuleID::clipboardHistory);
    m_monitor->setEnabled(wanted);
    if (wanted) {
        // Only the first start records what is on the clipboard already; switching the module
        // on later never records what was copied while it was off.
        m_monitor->start(ClipboardMonitor::pollInterval, m_previousCollectionState
                                                             ? ClipboardMonitor::StartBehavior::skipCurrent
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
                                         m_monitor->store().entries(), m_monitor->lastCopyBackAt(),
                                         QDateTime::currentDateTimeUtc());
}

} // namespace quorvel
