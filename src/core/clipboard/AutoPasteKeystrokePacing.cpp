/*
 * Holds a paste keystroke back until the modifiers are up, and the next copy back until the
 * clipboard data was fetched. Each wait has its own generation counter, raised when a wait starts
 * or is cancelled. Scheduled work cannot be withdrawn, so a callback carrying an older number
 * recognises itself as stale and returns.
 */
#include "core/clipboard/AutoPasteKeystrokePacing.h"

#include "core/clipboard/AutoPasteTargetWindows.h"

#include <cmath>

namespace quorvel {

AutoPasteKeystrokePacing::AutoPasteKeystrokePacing(
    AutoPasteTargetWindows& windows, AutoPasteSequenceScheduler scheduler)
    : m_windows(windows)
    , m_scheduler(std::move(scheduler))
{
}

void AutoPasteKeystrokePacing::whenReadyToPaste(std::function<void(bool)> ready)
{
    // A limit of 1.5 s at 0.01 s a poll gives about 150 repeats after the immediate first check;
    // rounding up keeps a fraction from shortening the wait.
    const int attempts = static_cast<int>(std::ceil(modifierWaitLimitSeconds / modifierPollSeconds));
    pollModifiers(++m_readyGeneration, attempts, std::move(ready));
}

void AutoPasteKeystrokePacing::pollModifiers(
    quint64 generation, int attemptsLeft, std::function<void(bool)> ready)
{
    if (generation != m_readyGeneration)
        return;
    if (m_windows.modifiersHeld()) {
        if (attemptsLeft <= 0) {
            ready(false);
            return;
        }
        m_scheduler.schedule(modifierPollSeconds,
            [this, alive = std::weak_ptr<bool>(m_alive), generation, attemptsLeft,
                ready = std::move(ready)]() mutable {
                if (!alive.expired())
                    pollModifiers(generation, attemptsLeft - 1, std::move(ready));
            });
        return;
    }
    // Read now, not when the activation was reported: the user may have moved on since.
    ready(m_target != 0 && m_windows.activeWindow() == m_target);
}

void AutoPasteKeystrokePacing::whenPasteFetched(std::function<void(bool)> fetched)
{
    const quint64 generation = ++m_fetchGeneration;
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(fetched));
    auto finish = [this, alive = std::weak_ptr<bool>(m_alive), generation, shared](bool wasFetched) {
        if (alive.expired() || generation != m_fetchGeneration)
            return;
        // The fetch and the bound share one callback; raising the number makes whichever comes
        // second return, so the callback runs at most once.
        ++m_fetchGeneration;
        // Clearing the observer destroys the closure running now (this one, when the fetch is what
        // called it): keep what is needed in locals first.
        const std::shared_ptr<std::function<void(bool)>> callback = shared;
        m_windows.observeClipboardFetch({});
        (*callback)(wasFetched);
    };
    m_windows.observeClipboardFetch([finish] { finish(true); });
    m_scheduler.schedule(fetchWaitLimitSeconds, [finish] { finish(false); });
}

void AutoPasteKeystrokePacing::cancel()
{
    ++m_readyGeneration;
    ++m_fetchGeneration;
    m_windows.observeClipboardFetch({});
}

} // namespace quorvel
