#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <chrono>
#include <functional>

namespace quorvel {

// A labelled background queue that runs its tasks one at a time, in order, on a pool of one
// thread that it holds. The thread is started by the first task and ends once the queue has
// stayed empty for `linger`, so a queue without work holds no thread and wakes nobody. Results
// come back on the thread of a context object (normally the main thread); a context that has
// been destroyed meanwhile receives nothing.
class SerialQueue {
public:
    static constexpr std::chrono::milliseconds defaultLinger { 2000 };

    explicit SerialQueue(QString label, std::chrono::milliseconds linger = defaultLinger);
    ~SerialQueue(); // runs what is queued, then returns
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& label() const { return m_label; }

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
        // looked at safely.
        QObject* relay = new QObject;
        relay->moveToThread(context->thread());
        QPointer<QObject> guard(context);
        post([work = std::move(work), relay, guard, deliver = std::move(deliver)]() mutable {
            Result result = work();
            QMetaObject::invokeMethod(
                relay,
                [relay, guard, deliver = std::move(deliver), result = std::move(result)]() mutable {
                    relay->deleteLater();
                    if (guard)
                        deliver(std::move(result));
                },
                Qt::QueuedConnection);
        });
    }

    // Blocks until every task posted before this call has run.
    void drain();

private:
    QString m_label;
    QThreadPool m_pool; // one thread: tasks of equal priority leave it in the order they came
};

} // namespace quorvel
