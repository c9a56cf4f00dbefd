#pragma once

#include <QProcessEnvironment>

namespace quorvel {

// The PID file that automation names with QUORVEL_PID_FILE: the decimal process id and a
// newline. Writing it never fails the caller; a problem is silently ignored.
namespace PidFile {
void writeIfRequested(const QProcessEnvironment& environment);
} // namespace PidFile

} // namespace quorvel
