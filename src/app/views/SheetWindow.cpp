/*
 * Reactivates a sheet's parent window, skipping a null or hidden parent.
 */
#include "app/views/SheetWindow.h"

#include <QWidget>

namespace quorvel::SheetWindow {

void giveFocusBack(QWidget* parentWindow)
{
    if (parentWindow && parentWindow->isVisible())
        parentWindow->activateWindow();
}

} // namespace quorvel::SheetWindow
