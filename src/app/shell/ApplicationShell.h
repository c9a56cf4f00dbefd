#pragma once

#include "core/shell/CommandLine.h"

#include <QProcessEnvironment>

namespace quorvel {

// The ordinary start: one instance per data folder, the tray application and its event loop.
namespace ApplicationShell {
// The process exit status. `program` is the path the process was started by; `commandLine` is a
// start or a session manager's start. A second launch hands its request (reopen, or the files
// named on the command line) to the running instance and returns 0; a session manager's start
// leaves the running instance alone and returns 0.
int run(char* program, const CommandLine& commandLine, const QProcessEnvironment& environment);
} // namespace ApplicationShell

} // namespace quorvel
