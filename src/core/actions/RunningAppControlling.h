#pragma once

#include <QString>

namespace quorvel {

// How core code asks about and acts on running applications. An application is named by the
// path of its bundle; on Linux that is its .desktop file.
class RunningAppControlling {
public:
    virtual ~RunningAppControlling() = default;

    virtual bool isRunning(const QString& appPath) = 0;
    // Asks the running application(s) at the path to quit normally; true when one was asked.
    virtual bool quit(const QString& appPath) = 0;
    // True to go ahead and close the group. Without a way to ask, closing goes ahead.
    virtual bool confirmGroupClose(const QString& groupTitle, int runningCount) { return true; }
    virtual bool isFrontmost(const QString& appPath) { return false; }
    // True when the application was hidden.
    virtual bool hide(const QString& appPath) { return false; }

protected:
    RunningAppControlling() = default;
    RunningAppControlling(const RunningAppControlling&) = default;
    RunningAppControlling& operator=(const RunningAppControlling&) = default;
};

} // namespace quorvel
