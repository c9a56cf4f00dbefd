#pragma once

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace quorvel {

// Runs work that belongs to the main thread from any thread and hands back its result or its
// error. On the main thread the work runs directly: a hop there would wait on itself. Once the
// main event loop has ended (the application quits while a worker still waits), a hop is given
// up with MainThreadCall::Unavailable instead of waiting for ever, and the work never runs.
namespace MainThreadCall {

class Unavailable : public std::runtime_error {
public:
    Unavailable()
        : std::runtime_error("The application is quitting.")
    {
    }
};

bool isMainThread();
// Waits until `done` can be taken; false when the main event loop ended first.
bool waitForMainThread(QSemaphore& done);

template <typename Work> auto run(Work work) -> decltype(work())
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || isMainThread())
        return work();
    using Result = decltype(work());
    struct Call {
        std::mutex running; // held while the work runs, so giving up never races it
        bool abandoned = false;
        std::optional<Result> result;
        std::exception_ptr error;
        QSemaphore done;
    };
    auto call = std::make_shared<Call>();
    QMetaObject::invokeMethod(
        application,
        [call, work]() mutable {
            const std::lock_guard lock(call->running);
            if (call->abandoned)
                return;
            try {
                call->result.emplace(work());
            } catch (...) {
                call->error = std::current_exception();
            }
            call->done.release();
        },
        Qt::QueuedConnection);
    if (!waitForMainThread(call->done)) {
        const std::lock_guard lock(call->running);
        if (!call->done.tryAcquire()) {
            call->abandoned = true;
            throw Unavailable();
        }
    }
    if (call->error)
        std::rethrow_exception(call->error);
    return std::move(*call->result);
}

} // namespace MainThreadCall

} // namespace quorvel
