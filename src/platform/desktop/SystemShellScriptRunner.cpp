/*
 * Runs a script file with bash, either as a child process or inside the first terminal found.
 * run() checks the path and throws if there is no such file; problems found after that go to
 * m_report instead. A silent run is asynchronous, so its QProcess outlives the call and is deleted
 * by its own signal handlers.
 */
#include "platform/desktop/SystemShellScriptRunner.h"

#include "core/execution/ActionRegistryError.h"
#include "core/l10n/L10n.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace quorvel {

namespace {

const QString bash = QStringLiteral("/bin/bash");

// Each terminal's way of saying "run this program with these arguments".
struct Terminal {
    const char* program;
    const char* executeOption;
};
// The order is the preference: the first program found is used.
constexpr Terminal terminals[] = {
    { "x-terminal-emulator", "-e" },
    { "gnome-terminal", "--" },
    { "konsole", "-e" },
    { "xfce4-terminal", "-x" },
    { "mate-terminal", "-x" },
    { "lxterminal", "-e" },
    { "xterm", "-e" },
};

} // namespace

void SystemShellScriptRunner::run(const QUrl& scriptURL, bool inTerminal)
{
    const QString path = scriptURL.toLocalFile();
    if (path.isEmpty() || !QFileInfo::exists(path))
        throw ActionRegistryError::openFailed(path);
    // A relative name such as "--version" would reach the shell as an option; an absolute path
    // never starts with "-".
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (inTerminal)
        runInTerminal(absolute);
    else
        runSilently(absolute);
}

// Empty when no terminal is found. The result is an argument list, so a script path with spaces
// needs no quoting; with only xterm present it holds xterm's path, "-e", "/bin/bash" and the
// script.
QStringList SystemShellScriptRunner::terminalCommand(
    const QString& scriptPath, const std::function<QString(const QString&)>& findExecutable)
{
    for (const Terminal& terminal : terminals) {
        const QString program = findExecutable(QString::fromLatin1(terminal.program));
        if (!program.isEmpty())
            return { program, QString::fromLatin1(terminal.executeOption), bash, scriptPath };
    }
    return {};
}

void SystemShellScriptRunner::runSilently(const QString& path) const
{
    // It has no parent, so one of the two handlers below must delete it; a process that fails to
    // start never emits finished.
    auto* process = new QProcess;
    process->setProgram(bash);
    process->setArguments({ QStringLiteral("--"), path });
    // The script shares the application's environment, folder and streams.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    const Reporter report = m_report;
    QObject::connect(
        process, &QProcess::finished, process, [process, report](int exitCode, QProcess::ExitStatus status) {
            // Qt reports the terminating signal as the exit code of a crashed process.
            const int shellStatus = status == QProcess::CrashExit ? 128 + exitCode : exitCode;
            // A script killed by signal 9 arrives here as 128 + 9 = 137, the status a shell would
            // show.
            if (shellStatus != 0 && report)
                report(L10n::tr(L10nKey::shellScriptReceiptFailedFormat, shellStatus));
            process->deleteLater();
        });
    QObject::connect(
        process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
            // A crash also raises finished, which reports it and deletes the process; handling it
            // here too would report it twice.
            if (error != QProcess::FailedToStart)
                return;
            if (report)
                report(process->errorString());
            process->deleteLater();
        });
    process->start();
}

void SystemShellScriptRunner::runInTerminal(const QString& path) const
{
    // Not const, because takeFirst() below removes the program and leaves the rest as its
    // arguments.
    QStringList command
        = terminalCommand(path, [](const QString& name) { return QStandardPaths::findExecutable(name); });
    QString failure;
    // Only the start of the terminal is checked; the script's own exit status is not seen here.
    if (command.isEmpty())
        failure = ActionRegistryError::openFailed(path).errorDescription();
    else if (!QProcess::startDetached(command.takeFirst(), command))
        failure = ActionRegistryError::openFailed(path).errorDescription();
    if (!failure.isEmpty() && m_report)
        m_report(failure);
}

} // namespace quorvel
