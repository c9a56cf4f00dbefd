#include "environment/DesktopServices.h"

#include "feedback/FloatingFeedbackPresenter.h"
#include "platform/desktop/LoggingOpener.h"
#include "platform/desktop/SystemShellScriptRunner.h"
#include "platform/desktop/WorkspaceOpener.h"

namespace quorvel::DesktopServices {

std::shared_ptr<URLOpening> makeURLOpener(const QProcessEnvironment& environment)
{
    const QString log = environment.value(QStringLiteral("QUORVEL_OPEN_LOG"));
    if (!log.isEmpty())
        return std::make_shared<LoggingOpener>(log);
    return std::make_shared<WorkspaceOpener>();
}

std::shared_ptr<ShellScriptRunning> makeShellScriptRunner()
{
    return std::make_shared<SystemShellScriptRunner>([](const QString& message) {
        FloatingFeedbackPresenter::shared().showReceipt(ActionReceipt {message}, 2.4);
    });
}

} // namespace quorvel::DesktopServices
