#pragma once

#include "core/actions/ActionReceipt.h"
#include "core/shell/ReducedMotionSetting.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class EscapeKeyWatch;
class FloatingBadgeWindow;

// The one owner of the floating badges: a working badge while a long action runs, a receipt
// ("✓ " or "⚠ " and a short text) when it ends, and a countdown the user can cancel with
// Escape. Badges never take focus. Working messages and their results are announced to
// screen readers.
class FloatingFeedbackPresenter : public QObject {
    Q_OBJECT

public:
    static constexpr int receiptWidthLimit = 460;
    static constexpr int countdownWidthLimit = 96;
    static constexpr int yOffset = 26;
    static constexpr int countdownTickMilliseconds = 50;

    // Created on first use, on the main thread.
    static FloatingFeedbackPresenter& shared();

    // Main thread.
    void beginWorking(const QString& message);
    void endWorking(const QString& message, double durationSeconds);
    // Any thread: the badge work hops to the main thread.
    void showReceipt(const std::optional<ActionReceipt>& receipt, double durationSeconds);

    // Reads whether Escape is held anywhere on the desktop; without one, only the countdown's
    // own end applies.
    void setEscapeKeyProbe(std::function<bool()> probe) { m_escapeHeld = std::move(probe); }
    // Reports each press of Escape anywhere, so a tap between two ticks cancels as well; it
    // watches only while a countdown runs.
    void setEscapeKeyWatch(std::unique_ptr<EscapeKeyWatch> watch);
    // While the desktop asks for less motion, a working badge turns into its result without a
    // fade. Asked at each result, so the badge follows the setting as it is then.
    void setReducedMotion(ReducedMotionSetting* setting) { m_reducedMotion = setting; }

    FloatingBadgeWindow& receiptWindow() const { return *m_receiptWindow; }
    FloatingBadgeWindow& countdownWindow() const { return *m_countdownWindow; }
    bool isWorking() const { return m_workingActive; }

    explicit FloatingFeedbackPresenter(QObject* parent = nullptr);
    ~FloatingFeedbackPresenter() override;

    // Main thread: shows the countdown and calls `completion` once, with true when it ran out and
    // false when it was cancelled with Escape or by a newer countdown.
    void startCountdown(int seconds, std::function<void(bool completed)> completion);
    // Hides the countdown without calling its completion.
    void cancelCountdown() { finishCountdown(false, false); }

private:
    void showReceiptNow(const QString& message, double durationSeconds);
    void scheduleDismissal(double durationSeconds);
    void finishCountdown(bool completed, bool notify);
    void updateCountdown();
    void announce(const QString& message);

    std::unique_ptr<FloatingBadgeWindow> m_receiptWindow;
    std::unique_ptr<FloatingBadgeWindow> m_countdownWindow;
    QTimer m_receiptDismissal;
    std::atomic<bool> m_workingActive = false;
    QTimer m_countdownTimer;
    qint64 m_countdownDeadline = 0;
    std::function<void(bool)> m_countdownCompletion;
    std::function<bool()> m_escapeHeld;
    std::unique_ptr<EscapeKeyWatch> m_escapeWatch;
    QPointer<ReducedMotionSetting> m_reducedMotion;
};

} // namespace quorvel
