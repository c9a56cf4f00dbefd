#include "core/foundation/MainThreadCall.h"

#include <atomic>

namespace quorvel {
namespace {

std::atomic<bool> mainLoopEnded = false;
std::once_flag watching;

// Learns when the main event loop ends; connected on the first wait, from any thread.
void watchMainLoop(QCoreApplication* application)
{
    std::call_once(watching, [application] {
        QObject::connect(application, &QCoreApplication::aboutToQuit, [] { mainLoopEnded = true; });
    });
}

} // namespace

bool MainThreadCall::isMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

bool MainThreadCall::waitForMainThread(QSemaphore& done)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        watchMainLoop(application);
    // In slices, to notice the end of the main loop; a hop normally ends in the first one.
    constexpr int sliceMilliseconds = 50;
    while (!done.tryAcquire(1, sliceMilliseconds)) {
        if (mainLoopEnded)
            return false;
    }
    return true;
}

} // namespace quorvel
