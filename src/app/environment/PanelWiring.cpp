// The launcher panel and the windows opened on request (settings, guide, tool windows). Their
// windows plug in at these steps; until then the unavailable ones keep the status line.
#include "environment/AppEnvironment.h"

#include "foundation/SystemLog.h"
#include "platform/x11/X11FocusReturner.h"
#include "settings/SettingsModel.h"

namespace quorvel {

void AppEnvironment::wirePanel()
{
    m_panel = std::make_unique<UnavailablePanelWindow>();
}

void AppEnvironment::wireToolWindows()
{
    m_toolWindows = std::make_unique<UnavailableToolWindows>();
}

void AppEnvironment::wireFocusReturn()
{
    m_focusReturner = X11FocusReturner::create();
}

void AppEnvironment::showSettings()
{
    if (m_panel->isVisible())
        m_panel->dismissPanel();
    if (!m_toolWindows->showSettings())
        SystemLog::write("Quorvel: window unavailable: ", QStringLiteral("settings"));
}

void AppEnvironment::openMarkdownFile(const QString& path)
{
    if (!m_toolWindows->runAppWindowAction(QStringLiteral("openMarkdown")))
        SystemLog::write("Quorvel: cannot open file without the Markdown window: ", path);
}

void AppEnvironment::updateFeatureModuleState()
{
    // Validation covers hidden bindings too, so a module change cannot make the list invalid;
    // should it ever, the current index stays.
    try {
        installTriggerResolver(BindingTriggerResolver(m_bindings, m_settings.featureModuleState()));
    } catch (const std::exception& error) {
        SystemLog::write("Quorvel: ", QString::fromUtf8(error.what()));
    }
    syncClipboardMonitorLifecycle();
    syncQuotaModuleState();
}

void AppEnvironment::reloadForLanguageChange()
{
    m_panel->refreshLocalizedChrome();
    m_toolWindows->reloadForLanguageChange();
}

} // namespace quorvel
