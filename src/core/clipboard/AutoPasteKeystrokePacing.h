#pragma once

#include "core/clipboard/AutoPasteSequenceScheduler.h"

#include <QtGlobal>

#include <functional>
#include <memory>

namespace quorvel {

class AutoPasteTargetWindows;

// The two waits around a synthetic paste on X11.
//
// Before: a Ctrl+V sent while the user still holds Super or Shift arrives as another chord, so
// it waits for the modifiers to come up (polling, bounded); past the bound it gives up rather
// than send a different chord. Then, right before the keystroke, the target must be the active
// window: a keystroke never goes into a window that is not the target.
//
// After: X11 pastes are pulled: the target asks for the data only after it saw the keystroke.
// Replacing the clipboard earlier would paste the next item, so the next copy waits until the
// target fetched the data (bounded: a target that pastes nothing must not stall the rest).
//
// Main thread. A newer wait of the same kind drops the older one.
class AutoPasteKeystrokePacing {
public:
    static constexpr double modifierPollSeconds = 0.01;
    static constexpr double modifierWaitLimitSeconds = 1.5;
    static constexpr double fetchWaitLimitSeconds = 2.0;

    AutoPasteKeystrokePacing(AutoPasteTargetWindows& windows, AutoPasteSequenceScheduler scheduler);

    void setTarget(quint32 window) { m_target = window; }
    quint32 target() const { return m_target; }
    // `ready(true)` when the modifiers are up and the target is active right now; `ready(false)`
    // when a modifier is still held at the bound or another window is active.
    void whenReadyToPaste(std::function<void(bool ready)> ready);
    // `fetched(true)` once the target asked for the data, `fetched(false)` at the bound.
    void whenPasteFetched(std::function<void(bool fetched)> fetched);
    // Drops both waits; their callbacks are never called.
    void cancel();

private:
    void pollModifiers(quint64 generation, int attemptsLeft, std::function<void(bool)> ready);

    AutoPasteTargetWindows& m_windows;
    AutoPasteSequenceScheduler m_scheduler;
    quint32 m_target = 0;
    quint64 m_readyGeneration = 0;
    quint64 m_fetchGeneration = 0;
    // Scheduled polls and bounds hold it weakly: none reaches a pacing that is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quorvel
