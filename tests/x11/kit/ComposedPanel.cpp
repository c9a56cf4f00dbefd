#include "ComposedPanel.h"

#include "Wait.h"
#include "app/panel/PanelWindowView.h"
#include "support/FileContents.h"

namespace x11kit {

using namespace quorvel;

ComposedPanel::ComposedPanel()
    : ComposedApplication(true)
{
}

QByteArray ComposedPanel::bindingsFile() const
{
    return fileContents(root.filePath(QStringLiteral("bindings.json")));
}

QByteArray ComposedPanel::openLog() const
{
    return fileContents(root.filePath(QStringLiteral("open.log")));
}

bool ComposedPanel::showActive()
{
    if (!panel().isVisible())
        panel().showPanel();
    return waitFor([&] { return panel().view().isActiveWindow(); });
}

} // namespace x11kit
