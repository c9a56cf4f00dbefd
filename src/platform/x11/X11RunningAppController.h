#pragma once

#include "core/actions/RunningAppControlling.h"
#include "platform/x11/X11Properties.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace quorvel {

// Running applications as the window manager lists them (EWMH _NET_CLIENT_LIST). An application
// is its .desktop file; a window belongs to it when X11DesktopEntryResolver finds that entry for
// the window, the entry asked about winning a StartupWMClass it shares with an installed one. Our
// own windows never match, nor does anything for a path that is no entry file. Quitting
// asks each window to close (_NET_CLOSE_WINDOW), as its close button would; hiding iconifies;
// activating asks for the topmost window (_NET_ACTIVE_WINDOW).
// Main thread.
class X11RunningAppController final : public RunningAppControlling {
public:
    bool isRunning(const QString& appPath) override;
    bool quit(const QString& appPath) override;
    bool confirmGroupClose(const QString& groupTitle, int runningCount) override;
    bool isFrontmost(const QString& appPath) override;
    bool hide(const QString& appPath) override;
    // Brings the entry's topmost window to the front (de-iconified); false when none is open.
    bool activate(const QString& appPath);

    // The lower-cased WM_CLASS names that lead to the entry at `appPath` (its StartupWMClass and
    // its file name).
    static QStringList windowClassesOf(const QString& appPath);

private:
    struct OpenWindows {
        X11Properties x11;
        QList<quint32> windows;
    };
    static QList<quint32> windowsOf(const X11Properties& x11, const QString& appPath);
    // The entry's windows on the application's display; nothing off X11 or when none is open.
    static std::optional<OpenWindows> openWindowsOf(const QString& appPath);
};

} // namespace quorvel
