/*
 * Drives two separate badges, one for working messages and receipts, one for the countdown. A
 * receipt replaces the working message and is hidden by a single-shot timer. The countdown
 * compares the clock with a deadline on each tick; running out, Escape, cancelling and a newer
 * countdown meet in finishCountdown. m_workingActive is atomic because showReceipt may clear it
 * from another thread, while windows and timers belong to the main thread.
 */
#include "app/feedback/FloatingFeedbackPresenter.h"

#include "app/feedback/FloatingBadgeWindow.h"
#include "core/shell/EscapeKeyWatch.h"
#include "core/shell/ReducedMotionSetting.h"

#include <QAccessible>
#include <QDateTime>
#include <QThread>

#include <cmath>

namespace quorvel {

// The object is deliberately not deleted, so its windows are not torn down with the statics, after
// the application object has gone.
FloatingFeedbackPresenter& FloatingFeedbackPresenter::shared()
{
    // The platform gives it its Escape probe at launch.
    static FloatingFeedbackPresenter* presenter = new FloatingFeedbackPresenter;
    return *presenter;
}

FloatingFeedbackPresenter::FloatingFeedbackPresenter(QObject* parent)
    : QObject(parent)
    , m_receiptWindow(std::make_unique<FloatingBadgeWindow>())
    , m_countdownWindow(std::make_unique<FloatingBadgeWindow>())
{
    m_receiptDismissal.setSingleShot(true);
    // A coarse timer may end a receipt up to a twentieth of its time early.
    m_receiptDismissal.setTimerType(Qt::PreciseTimer);
    connect(&m_receiptDismissal, &QTimer::timeout, m_receiptWindow.get(), &QWidget::hide);
    m_countdownTimer.setInterval(countdownTickMilliseconds);
    connect(&m_countdownTimer, &QTimer::timeout, this, [this] {
        // Checked before the deadline, so Escape wins when both are true in the same tick.
        if (m_escapeHeld && m_escapeHeld()) {
            finishCountdown(false, true);
            return;
        }
        updateCountdown();
        if (QDateTime::currentMSecsSinceEpoch() >= m_countdownDeadline)
            finishCountdown(true, true);
    });
}

FloatingFeedbackPresenter::~FloatingFeedbackPresenter() = default;

// May be called during a countdown: the old watch is stopped before it is replaced, and the new
// one starts at once if the timer is running.
void FloatingFeedbackPresenter::setEscapeKeyWatch(std::unique_ptr<EscapeKeyWatch> watch)
{
    if (m_escapeWatch)
        m_escapeWatch->stop();
    m_escapeWatch = std::move(watch);
    if (!m_escapeWatch)
        return;
    connect(m_escapeWatch.get(), &EscapeKeyWatch::escapePressed, this, [this] {
        if (m_countdownTimer.isActive())
            finishCountdown(false, true);
    });
    if (m_countdownTimer.isActive())
        m_escapeWatch->start();
}

void FloatingFeedbackPresenter::beginWorking(const QString& message)
{
    // The timer of an earlier receipt would otherwise hide the working badge partway through.
    m_receiptDismissal.stop();
    m_workingActive = true;
    m_receiptWindow->showMessage(message, receiptWidthLimit, yOffset);
    announce(message);
}

void FloatingFeedbackPresenter::endWorking(const QString& message, double durationSeconds)
{
    // Reads and clears the flag in one step. If showReceipt on another thread cleared it first,
    // this result is shown as a plain receipt instead.
    if (m_workingActive.exchange(false)) {
        m_receiptDismissal.stop();
        // The setting is held by a QPointer, so one that has been deleted reads as null and the
        // fade is used.
        if (m_reducedMotion && m_reducedMotion->reducesMotion())
            m_receiptWindow->showMessage(message, receiptWidthLimit, yOffset);
        else
            m_receiptWindow->transition(message, receiptWidthLimit, yOffset);
        scheduleDismissal(durationSeconds);
        announce(message);
        return;
    }
    if (message.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this, [this, message, durationSeconds] { showReceiptNow(message, durationSeconds); },
        Qt::QueuedConnection);
}

void FloatingFeedbackPresenter::showReceipt(
    const std::optional<ActionReceipt>& receipt, double durationSeconds)
{
    // Cleared on the calling thread, before the queued call, so isWorking turns false even for a
    // receipt with no text.
    m_workingActive = false;
    if (!receipt || receipt->message.isEmpty())
        return;
    // Copied because the queued call runs later, when the caller's receipt may be gone.
    const QString message = receipt->message;
    QMetaObject::invokeMethod(
        this, [this, message, durationSeconds] { showReceiptNow(message, durationSeconds); },
        Qt::QueuedConnection);
}

void FloatingFeedbackPresenter::showReceiptNow(const QString& message, double durationSeconds)
{
    m_receiptDismissal.stop();
    m_receiptWindow->showMessage(message, receiptWidthLimit, yOffset);
    scheduleDismissal(durationSeconds);
}

void FloatingFeedbackPresenter::scheduleDismissal(double durationSeconds)
{
    // Starting again replaces a pending dismissal. Seconds become whole milliseconds: 1.5 gives
    // 1500.
    m_receiptDismissal.start(static_cast<int>(std::lround(durationSeconds * 1000)));
}

void FloatingFeedbackPresenter::announce(const QString& message)
{
    // An alert event makes screen readers speak the badge's text without moving their focus.
    m_receiptWindow->setAccessibleDescription(message);
    QAccessibleEvent event(m_receiptWindow.get(), QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void FloatingFeedbackPresenter::startCountdown(int seconds, std::function<void(bool completed)> completion)
{
    // Ends a running countdown first, so its completion gets false; storing the new one before
    // that would overwrite it uncalled.
    finishCountdown(false, true);
    m_countdownCompletion = std::move(completion);
    m_countdownDeadline = QDateTime::currentMSecsSinceEpoch() + qint64(seconds) * 1000;
    // Shows the first number now instead of one tick later.
    updateCountdown();
    m_countdownTimer.start();
    if (m_escapeWatch)
        m_escapeWatch->start();
}

void FloatingFeedbackPresenter::updateCountdown()
{
    const qint64 left = m_countdownDeadline - QDateTime::currentMSecsSinceEpoch();
    // Rounds up to whole seconds: 2001 to 3000 ms left reads 3, and 2000 reads 2. The lower bound
    // of 1 keeps 0 from appearing on the last tick.
    const qint64 remaining = std::max<qint64>(1, (left + 999) / 1000);
    const QString text = QString::number(remaining);
    // With 20 ticks a second, the badge is placed again only when the number changes or the badge
    // is hidden.
    if (text != m_countdownWindow->message() || !m_countdownWindow->isVisible())
        m_countdownWindow->showMessage(text, countdownWidthLimit, yOffset);
}

void FloatingFeedbackPresenter::finishCountdown(bool completed, bool notify)
{
    m_countdownTimer.stop();
    if (m_escapeWatch)
        m_escapeWatch->stop();
    m_countdownWindow->hide();
    // Taken out and cleared before the call, so a completion may start another countdown without
    // being called twice or wiping the new callback.
    std::function<void(bool)> completion = std::move(m_countdownCompletion);
    m_countdownCompletion = nullptr;
    if (notify && completion)
        completion(completed);
}

} // namespace quorvel
