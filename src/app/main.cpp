#include "app/shell/ApplicationShell.h"
#include "app/shell/BootstrapCheck.h"
#include "core/shell/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

void printUsage(std::FILE* stream)
{
    std::fputs("Usage: ombril [FILE…]\n"
               "Starts Ombril in the system tray and opens each FILE in its Markdown editor.\n"
               "When Ombril is already running, it is handed the request (it shows its panel,\n"
               "or opens the files) and this command ends at once.\n"
               "\n"
               "  --help     show this help and exit\n"
               "  --version  show the version and exit\n"
               "  --         end of options: every argument after it is a file\n"
               "  -session ID\n"
               "             a session manager's start: starts as at login, and does nothing\n"
               "             when Ombril is already running\n",
        stream);
}

QStringList userArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QFile::decodeName(argv[index]));
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // A tray program runs for days, so what it frees goes back to the system. Left to itself the
    // allocator raises this threshold with the first large block freed (an engine's model, a
    // screenshot), up to 64 MB, and then keeps that much free memory of every thread's heap.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
    // The command line is read before any part of the application exists, so that an option works
    // without a display and never starts or reaches a running Ombril.
    using quorvel::CommandLine;
    const CommandLine commandLine = CommandLine::parse(userArguments(argc, argv), QDir::currentPath());
    switch (commandLine.kind) {
    case CommandLine::Kind::help:
        printUsage(stdout);
        return 0;
    case CommandLine::Kind::version:
        std::fputs("Ombril " QUORVEL_VERSION "\n", stdout);
        return 0;
    case CommandLine::Kind::unknownOption:
        std::fprintf(
            stderr, "ombril: unknown option %s\n", QFile::encodeName(commandLine.option).constData());
        printUsage(stderr);
        return 2;
    case CommandLine::Kind::missingValue:
        std::fprintf(
            stderr, "ombril: option %s needs a value\n", QFile::encodeName(commandLine.option).constData());
        printUsage(stderr);
        return 2;
    case CommandLine::Kind::start:
    case CommandLine::Kind::sessionStart:
        break;
    }
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The launch origin is this start's alone, read from the copy above. Left in the process's
    // own environment, every program Ombril starts (an application, a script, a terminal, its
    // editor) would pass it on, and an `ombril FILE` run there would take itself for a start at
    // login and open nothing.
    qunsetenv("QUORVEL_LAUNCH_ORIGIN");
    if (quorvel::BootstrapCheck::isRequested(environment))
        return quorvel::BootstrapCheck::run(environment);
    return quorvel::ApplicationShell::run(argv[0], commandLine, environment);
}
