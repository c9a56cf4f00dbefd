// Clipboard history: the pasteboard adapter and the monitor with its lifecycle. They plug in
// at these steps; until then there is nothing to flush at quit.
#include "environment/AppEnvironment.h"

#include "actions/FeatureModuleID.h"
#include "settings/SettingsModel.h"

namespace quorvel {

void AppEnvironment::wirePasteboard() { }

void AppEnvironment::wireClipboardMonitor() { }

void AppEnvironment::syncClipboardMonitorLifecycle()
{
    const bool wanted = m_clipboardMonitoringAllowed
        && m_settings.featureModuleState().isEnabled(FeatureModuleID::clipboardHistory);
    m_previousClipboardCollectionState = wanted;
}

void AppEnvironment::flushClipboardHistory(AppTerminationGate::FlushCompletion completion)
{
    completion(std::nullopt);
}

} // namespace quorvel
