// Action execution and its platform services: running applications, window arrangement, text
// recognition and translation, the URL opener (QUORVEL_OPEN_LOG), the action registry and the
// executor. Their adapters plug in at these steps; until then the shell runs without them.
#include "environment/AppEnvironment.h"

#include "environment/DesktopServices.h"

#include "foundation/SystemLog.h"

namespace quorvel {

void AppEnvironment::wireRunningApplications() { }

void AppEnvironment::wireWindowArrangement() { }

void AppEnvironment::wireTextServices() { }

void AppEnvironment::wireActionExecution() { }

void AppEnvironment::prewarmTextRecognition() { DesktopServices::warmUpTextRecognition(); }

void AppEnvironment::runMenuBarFavorite(const QString& builtInActionID)
{
    if (m_toolWindows->runAppWindowAction(builtInActionID))
        return;
    m_panel->setStatus(QStringLiteral("%1 is not available in this build.").arg(builtInActionID), false);
    SystemLog::write("Quorvel: action unavailable: ", builtInActionID);
}

bool AppEnvironment::keepAwakeIsActive() const { return false; }

bool AppEnvironment::toggleKeepAwake() { return false; }

bool AppEnvironment::desktopIconsAreHidden() const { return false; }

bool AppEnvironment::toggleDesktopIcons() { return false; }

} // namespace quorvel
