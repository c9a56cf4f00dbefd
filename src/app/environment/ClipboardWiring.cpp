// Clipboard history: the adapter on the system clipboard (the actions share it), the monitor
// with its lifecycle and the flush the quit gate waits for.
#include "environment/AppEnvironment.h"

#include "actions/FeatureModuleID.h"
#include "clipboard/ClipboardMonitor.h"
#include "clipboard/RunLoopPollTimer.h"
#include "platform/clipboard/DesktopClipboard.h"
#include "settings/SettingsModel.h"

#include <QDir>
#include <QThread>

namespace quorvel {

namespace {
constexpr qint64 clipboardHistoryCapacity = 200;
constexpr qint64 clipboardImageByteLimit = 52428800; // 50 MiB
} // namespace

void AppEnvironment::wirePasteboard()
{
    m_pasteboard = std::make_shared<DesktopClipboard>(DesktopClipboard::applicationClipboard());
}

void AppEnvironment::wireClipboardMonitor()
{
    ClipboardMonitor::Configuration configuration;
    // Without a bindings store the history stays in memory: no file in a shared folder.
    if (m_store)
        configuration.historyFilePath = QDir(dataFolder()).filePath(QStringLiteral("clipboard-history.json"));
    configuration.capacity = clipboardHistoryCapacity;
    configuration.imageByteLimit = clipboardImageByteLimit;
    m_clipboardMonitor = std::make_unique<ClipboardMonitor>(
        *m_pasteboard, std::make_unique<RunLoopPollTimer>(), std::move(configuration));
}

void AppEnvironment::syncClipboardMonitorLifecycle()
{
    Q_ASSERT(QThread::currentThread() == thread());
    const bool wanted = m_clipboardMonitoringAllowed
        && m_settings.featureModuleState().isEnabled(FeatureModuleID::clipboardHistory);
    m_clipboardMonitor->setEnabled(wanted);
    if (wanted) {
        // Only the first start records what is on the clipboard already; switching the module
        // on later never records what was copied while it was off.
        m_clipboardMonitor->start(ClipboardMonitor::pollInterval,
            m_previousClipboardCollectionState ? ClipboardMonitor::StartBehavior::skipCurrent
                                               : ClipboardMonitor::StartBehavior::captureCurrent);
    } else {
        m_clipboardMonitor->stop();
    }
    m_previousClipboardCollectionState = wanted;
}

void AppEnvironment::flushClipboardHistory(AppTerminationGate::FlushCompletion completion)
{
    m_clipboardMonitor->flush([completion = std::move(completion)](ClipboardHistoryPersistence::Outcome outcome) {
        completion(outcome.ok ? std::nullopt : std::optional<QString>(outcome.error));
    });
}

} // namespace quorvel
