/*
 * Hands the process id and a newline to HookFile under the variable QUORVEL_PID_FILE.
 */
#include "core/shell/PidFile.h"

#include "core/shell/HookFile.h"

namespace quorvel::PidFile {

void writeIfRequested(const QProcessEnvironment& environment)
{
    HookFile::writeIfRequested(environment, QStringLiteral("QUORVEL_PID_FILE"), HookFile::processId() + '\n');
}

} // namespace quorvel::PidFile
