#pragma once

#include "app/panel/PanelWindowController.h"
#include "app/panel/PanelWiring.h"
#include "support/ComposedApplication.h"

#include <QByteArray>

class QMenu;

namespace x11kit {

// The launcher panel composed in this process as the app composes it, on a bindings folder of
// its own that logs opened URLs: for tests that look at or click into its widgets.
struct ComposedPanel : ComposedApplication {
    ComposedPanel();

    quorvel::PanelWindowController& panel() { return *environment->panel().controller(); }
    QByteArray bindingsFile() const;
    QByteArray openLog() const;
    // Shows it and waits until it is the active window.
    bool showActive();
    // Right-clicks the tile of `key` and waits for its menu; nothing when none opened.
    QMenu* openKeyMenu(const QString& key);
};

} // namespace x11kit
