#pragma once

#include "core/appmemory/RunningApplicationsAccess.h"
#include "core/shell/StaleSiblingPolicy.h"
#include "core/status/SystemStatsReaders.h"

#include <QString>

#include <functional>
#include <memory>

namespace quorvel {

class ClockWatching;
class DesktopCapabilityProbing;
class DesktopIconsSwitching;
class FocusReturning;
class FocusedWindowLocating;
class KeepAwakeSwitching;
class PathRevealing;
class ReducedMotionSetting;
class RunningAppControlling;
class ShellScriptRunning;
class StickyWindows;
class URLOpening;
class WideTrayItem;
class WindowArranging;

// The desktop around our windows: focus and window placement, files and links, running
// programs, the tray item, the clock and the kernel's counters. Main thread.
class DesktopPlatform {
public:
    virtual ~DesktopPlatform() = default;

    // The statistics tile's wide tray item: the XEmbed one on X11 unless a StatusNotifierItem
    // host draws the tray icons, which cannot hold an item wider than tall.
    virtual std::unique_ptr<WideTrayItem> makeWideTrayItem() = 0;
    // Floating windows that stay on every virtual desktop.
    virtual std::shared_ptr<StickyWindows> stickyWindows() = 0;
    virtual FocusReturning& focusReturner() = 0;
    virtual WindowArranging& windowArranger() = 0;
    // Where the window with the keyboard focus lies, of whatever program; nowhere off X11.
    virtual FocusedWindowLocating& focusedWindowLocator() = 0;
    virtual KeepAwakeSwitching& keepAwake() = 0;
    virtual DesktopIconsSwitching& desktopIcons() = 0;
    // Whether the desktop has turned its animations off; read when first asked.
    virtual ReducedMotionSetting& reducedMotion() = 0;
    virtual PathRevealing& pathRevealer() = 0;
    // What the session offers in place of privacy permissions; nothing offered off X11.
    virtual DesktopCapabilityProbing& desktopCapabilities() = 0;
    virtual std::shared_ptr<RunningAppControlling> runningApps() = 0;
    // The running applications as the resource window lists them; `selfBundlePath` is never
    // asked to quit. Nothing runs off X11.
    virtual RunningApplicationsAccess runningApplications(const QString& selfBundlePath) = 0;
    // With QUORVEL_OPEN_LOG set, URLs are written there instead of opened.
    virtual std::shared_ptr<URLOpening> urlOpener() = 0;
    // `showFailure` tells the user about a background script that failed.
    virtual std::shared_ptr<ShellScriptRunning> makeScriptRunner(
        std::function<void(const QString&)> showFailure)
        = 0;
    // Resume from sleep, a set clock, a new time zone: one watcher for every wall-clock deadline.
    virtual ClockWatching& clockWatcher() = 0;
    // The kernel's counters; the same on every desktop.
    virtual SystemStatsReaders systemStatsReaders() = 0;
    // Other copies of this program on the same data folder, and asking them to quit.
    virtual QList<StaleSiblingPolicy::RunningCopy> runningCopies(
        const QString& programName, const QString& dataFolder)
        = 0;
    // Each is forced after `forceAfterSeconds`; `allEnded` runs once none of them runs any more.
    virtual void terminateProcesses(
        const QList<qint64>& processIds, double forceAfterSeconds, std::function<void()> allEnded)
        = 0;
};

} // namespace quorvel
