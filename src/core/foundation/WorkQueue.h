#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace quorvel {

// A labelled background queue: its tasks start in the order they were posted, at most `width` at
// a time, on threads of its own. A thread is started when work comes and no thread of the queue
// is free, and ends once the queue has stayed empty for `linger`, so a queue without work holds
// no thread and wakes nobody. A post never waits for a thread: not for one that is just ending,
// whose last steps can take seconds on a busy machine (a fresh thread takes the work instead,
// and the ended one is collected later without waiting). Results come back on the thread of a
// context object (normally the main thread); a context that has been destroyed meanwhile
// receives nothing.
class WorkQueue {
public:
    static constexpr std::chrono::milliseconds defaultLinger { 2000 };

    // What the queue's end does with its work.
    enum class AtEnd {
        finishQueued, // runs what is queued, then returns once its threads are gone
        // Drops what is queued and leaves a running task to finish on its own (AbandonedWork):
        // for work that holds none of the user's data and must not hold up the end of the process.
        abandon,
    };

    // As many tasks side by side as the machine has cores, for work that must not queue behind a
    // slow task (a scan, a network request, a program starting).
    static int sideBySide();

    WorkQueue(QString label, int width, std::chrono::milliseconds linger = defaultLinger,
        AtEnd atEnd = AtEnd::finishQueued);
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    const QString& label() const { return m_label; }

    // The task must hold what it uses itself (copies, shared owners) when the queue abandons its
    // work at its end, since it may then outlive the queue.
    void post(std::function<void()> task);

    template <typename Result>
    void post(std::function<Result()> work, QObject* context, std::function<void(Result)> deliver)
    {
        if (!context) {
            post([work = std::move(work)] { (void)work(); });
            return;
        }
        // The context may be destroyed on its own thread at any moment, so the worker never
        // touches it: the result goes to a relay of ours in that thread, where the context is
        // looked at safely. The delivery lets the relay go; a task dropped unrun lets it go as
        // it is destroyed. A delivery itself never lets it go from a destructor: one left
        // pending at the end of the process is destroyed with the thread's event queue, where
        // no event may be posted any more.
        auto relay = std::make_shared<std::unique_ptr<QObject, DeleteLater>>(new QObject);
        (*relay)->moveToThread(context->thread());
        QPointer<QObject> guard(context);
        post([work = std::move(work), relay = std::move(relay), guard, deliver = std::move(deliver)] {
            Result result = work();
            QObject* const target = relay->release();
            QMetaObject::invokeMethod(
                target,
                [target, guard, deliver, result = std::move(result)]() mutable {
                    target->deleteLater();
                    if (guard)
                        deliver(std::move(result));
                },
                Qt::QueuedConnection);
        });
    }

    // Blocks until the queue has nothing queued or running: every task posted before this call,
    // and any posted meanwhile, has run.
    void drain();

private:
    struct Shared;
    struct DeleteLater {
        void operator()(QObject* object) const { object->deleteLater(); }
    };

    QString m_label;
    AtEnd m_atEnd;
    // Held by the queue's threads too, never the queue itself: abandoned work outlives it.
    std::shared_ptr<Shared> m_shared;
};

} // namespace quorvel
