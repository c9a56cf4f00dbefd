#include "ComposedPanel.h"

#include "Wait.h"
#include "app/panel/PanelWindowView.h"
#include "support/FileContents.h"

namespace x11kit {

using namespace quorvel;

ComposedPanel::ComposedPanel()
{
    variables.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), root.path());
    variables.insert(QStringLiteral("QUORVEL_OPEN_LOG"), root.filePath(QStringLiteral("open.log")));
    settings = std::make_unique<SettingsModel>(std::make_shared<PreferenceStore>(), variables);
    platform = std::make_unique<PlatformServices>(variables);
    environment = std::make_unique<AppEnvironment>(*settings, variables, *platform);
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
