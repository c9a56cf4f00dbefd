#pragma once

#include <QProcessEnvironment>

namespace quorvel {

// The ordinary start: one instance per data folder, the tray application and its event loop.
namespace ApplicationShell {
// The process exit status. A second launch hands its request (reopen, or the files named on
// the command line) to the running instance and returns 0.
int run(int argc, char** argv, const QProcessEnvironment& environment);
} // namespace ApplicationShell

} // namespace quorvel
