#pragma once

#include <QUrl>

namespace quorvel {

// Starts a user's shell script, in the background or in a terminal window.
class ShellScriptRunning {
public:
    virtual ~ShellScriptRunning() = default;
    // Throws when the script cannot be started.
    virtual void run(const QUrl& scriptURL, bool inTerminal) = 0;

protected:
    ShellScriptRunning() = default;
    ShellScriptRunning(const ShellScriptRunning&) = default;
    ShellScriptRunning& operator=(const ShellScriptRunning&) = default;
};

} // namespace quorvel
