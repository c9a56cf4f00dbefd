#pragma once

#include <QCoreApplication>
#include <QThread>

#include <exception>
#include <optional>

namespace quorvel {

// Runs work that belongs to the main thread from any thread and hands back its result or its
// error. On the main thread the work runs directly: a hop there would wait on itself. The
// caller must not be a thread the main thread is waiting for.
namespace MainThreadCall {

inline bool isMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

template <typename Work> auto run(Work work) -> decltype(work())
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || isMainThread())
        return work();
    using Result = decltype(work());
    std::optional<Result> result;
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        application,
        [&] {
            try {
                result.emplace(work());
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

} // namespace MainThreadCall

} // namespace quorvel
