/*
 * Loads the bindings and validates them, turning any standard exception into one line on standard
 * error and exit status 1.
 */
#include "app/shell/BootstrapCheck.h"

#include "core/bindings/BindingStore.h"
#include "core/foundation/SystemLog.h"
#include "core/shell/PidFile.h"
#include "core/shell/RuntimeLaunchPolicy.h"

#include <cstdio>

namespace quorvel::BootstrapCheck {

bool isRequested(const QProcessEnvironment& environment)
{
    return RuntimeLaunchPolicy::isSwitchOn(environment, QStringLiteral("QUORVEL_QUIT_AFTER_BOOTSTRAP"));
}

int run(const QProcessEnvironment& environment)
{
    try {
        const QString directory = environment.value(QStringLiteral("QUORVEL_BINDINGS_DIR"));
        // An unset variable reads as an empty string, so both cases use the application support
        // store.
        const BindingStore store
            = directory.isEmpty() ? BindingStore::applicationSupportStore() : BindingStore(directory);
        BindingStore::validateBindings(store.loadOrCreateBindings());
    } catch (const std::exception& error) {
        const QByteArray line = QByteArray(SystemLog::bootstrapSmokeFailed) + error.what() + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
        return 1;
    }
    // Reached only after validation passed, so a failed check writes no PID file here.
    PidFile::writeIfRequested(environment);
    return 0;
}

} // namespace quorvel::BootstrapCheck
