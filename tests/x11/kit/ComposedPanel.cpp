/*
 * Lets tests act on the composed panel from outside and read what it leaves on disk. Clicks go
 * through the X server by way of clickAt, and their effect is then awaited in this process's own
 * widgets.
 */
#include "ComposedPanel.h"

#include "DesktopTool.h"
#include "Wait.h"
#include "app/panel/PanelWindowView.h"
#include "support/FileContents.h"

#include <QApplication>
#include <QMenu>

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

// An unknown key gives no tile, so nothing is clicked and null is returned.
QMenu* ComposedPanel::openKeyMenu(const QString& key)
{
    QWidget* tile = panel().view().keyGrid()->tile(key);
    QMenu* menu = nullptr;
    // A synthetic click can be lost while a loaded server settles the new window: up to three tries.
    for (int attempt = 0; attempt < 3 && tile && !menu; ++attempt) {
        clickAt(tile->mapToGlobal(tile->rect().center()), 3);
        (void)waitFor(
            [&] {
                // A popup of another kind casts to null, so the wait goes on.
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu != nullptr;
            },
            3000);
    }
    return menu;
}

bool ComposedPanel::showActive()
{
    if (!panel().isVisible())
        panel().showPanel();
    return waitFor([&] { return panel().view().isActiveWindow(); });
}

} // namespace x11kit
