/*
 * Starts an xterm, polls by title until its window is mapped, then activates it; the destructor
 * kills it and waits up to 5 s for its exit.
 */
#include "OtherApplication.h"

#include "DesktopTool.h"
#include "Wait.h"

namespace x11kit {

OtherApplication::OtherApplication(const QString& title)
{
    xterm.start(QStringLiteral("xterm"), { QStringLiteral("-T"), title });
    waitFor([&] {
        window = windowTitled(title);
        return window != 0;
    });
    activate(window);
}

OtherApplication::~OtherApplication()
{
    xterm.kill();
    xterm.waitForFinished(5000);
}

} // namespace x11kit
