#pragma once

#include "core/foundation/DelayedWorkScheduling.h"

#include <QHash>
#include <QObject>

class QTimer;

namespace quorvel {

// Delayed work on the main thread's event loop, one single-shot timer per item.
class TimerWorkScheduler final : public QObject, public DelayedWorkScheduling {
public:
    explicit TimerWorkScheduler(QObject* parent = nullptr);
    ~TimerWorkScheduler() override;

    Token schedule(double seconds, std::function<void()> work) override;
    void cancel(Token token) override;

private:
    QHash<Token, QTimer*> m_timers;
    Token m_next = 0;
};

} // namespace quorvel
