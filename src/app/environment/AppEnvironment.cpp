#include "environment/AppEnvironment.h"

#include "annotation/AnnotationLibrary.h"
#include "capture/RecentScreenCaptureStore.h"
#include "clipboard/ClipboardMonitor.h"
#include "execution/ActionExecutor.h"
#include "execution/TextTranslating.h"
#include "expiry/ExpiryStore.h"
#include "platform/clipboard/DesktopClipboard.h"
#include "quota/QuotaMonitorService.h"
#include "settings/SettingsModel.h"
#include "status/SystemStatsService.h"
#include "translation/TranslatorLauncher.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel {

AppEnvironment::AppEnvironment(SettingsModel& settings, const QProcessEnvironment& environment, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_environment(environment)
    , m_launchPolicy(RuntimeLaunchPolicy::fromEnvironment(environment))
    , m_clipboardMonitoringAllowed(m_launchPolicy.allowsClipboardMonitoring)
{
    wireSystemStatistics();
    wireRunningApplications();
    wireWindowArrangement();
    wireExpiryNotifications();
    wireBindingStore();
    wireTextServices();
    wireCaptureServices();
    wirePasteboard();
    wireActionExecution();
    wireFocusReturn();
    wireTriggerResolver();
    wireEventLog();
    wireClipboardMonitor();
    wirePanel();
    wireToolWindows();
    syncClipboardMonitorLifecycle();
    applySystemStatsSettings();
}

AppEnvironment::~AppEnvironment() = default;

std::optional<QString> AppEnvironment::bindingsFilePath() const
{
    if (!m_store)
        return std::nullopt;
    return m_store->filePath();
}

QString AppEnvironment::dataFolder() const
{
    // Without a store the files kept beside the bindings go to the temporary folder.
    return m_store ? QFileInfo(m_store->filePath()).absolutePath() : QDir::tempPath();
}

} // namespace quorvel
