#pragma once

#include "core/clipboard/ClipboardPollTimer.h"

namespace quorvel {

// The poll timer for a clipboard whose change count moves only together with its change notice,
// as the X11 selection's does: the notices alone find every copy, so this timer never ticks and
// an idle launcher is not woken twice a second to look at an unchanged count. It keeps the
// started state the monitor asks about.
class NoticeDrivenPollTimer final : public ClipboardPollTimer {
public:
    void start(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stop() override;
    bool isActive() const override;

private:
    bool m_active = false;
};

} // namespace quorvel
