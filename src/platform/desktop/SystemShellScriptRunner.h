#pragma once

#include "core/execution/ShellScriptRunning.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quorvel {

// Runs a user's script with /bin/bash, its absolute path being the shell's one operand (no
// quoting, no execute permission needed, never read as an option), in the background or inside the user's
// terminal. It never waits: a background script that fails is reported later through `report`, on the main
// thread, with its exit status (a script killed by signal N reports 128 + N, as shells do).
class SystemShellScriptRunner final : public ShellScriptRunning {
public:
    using Reporter = std::function<void(const QString& message)>;

    explicit SystemShellScriptRunner(Reporter report)
        : m_report(std::move(report))
    {
    }

    // Main thread. Throws openFailed, starting nothing, when the script file is missing.
    void run(const QUrl& scriptURL, bool inTerminal) override;

    // The command line that opens `scriptPath` in the first terminal found on PATH (x-terminal-
    // emulator first), or an empty list when there is none. `findExecutable` is for tests.
    static QStringList terminalCommand(
        const QString& scriptPath, const std::function<QString(const QString&)>& findExecutable);

private:
    void runSilently(const QString& path) const;
    void runInTerminal(const QString& path) const;

    Reporter m_report;
};

} // namespace quorvel
