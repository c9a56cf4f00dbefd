#pragma once

#include "core/clipboard/ClipboardPollTimer.h"

#include <QTimer>

namespace quorvel {

// The poll timer of the application: a coarse QTimer on the thread that starts it. Qt keeps
// firing it while menus and other modal loops run, as the poll needs.
class RunLoopPollTimer final : public ClipboardPollTimer {
public:
    void start(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer m_timer;
    QMetaObject::Connection m_connection;
};

} // namespace quorvel
