/*
 * Collects three independent conditions, clipboard, recording and documents, and replies once all
 * of them hold. A request starts the work behind each one, and every ending sets its own flag and
 * then calls the same final check, so they may finish in any order. The clipboard alone has a
 * timer that can end its wait.
 */
#include "core/shell/AppTerminationGate.h"

namespace quorvel {

AppTerminationGate::AppTerminationGate(double fallbackDelay, Callbacks callbacks)
    : m_fallbackDelay(fallbackDelay)
    , m_callbacks(std::move(callbacks))
    , m_self(std::make_shared<AppTerminationGate*>(this))
{
}

void AppTerminationGate::requestTermination(RecordingPhase phase)
{
    if (m_terminationRequested)
        return;
    // The flags are set before any callback runs, because a callback may report back at once and
    // the finishing methods ignore signals while no request is recorded.
    m_terminationRequested = true;
    m_recordingFinished = phase == RecordingPhase::idle;

    // Nothing started by an action is delivered any more once the quit began.
    if (m_callbacks.cancelJobs)
        m_callbacks.cancelJobs();
    const std::weak_ptr<AppTerminationGate*> weak = m_self;
    m_callbacks.scheduleAfter(m_fallbackDelay, [weak] {
        if (const auto self = weak.lock())
            (*self)->clipboardTimeRanOut();
    });
    m_callbacks.startClipboardFlush([weak](std::optional<QString> error) {
        if (const auto self = weak.lock())
            (*self)->finishClipboard(error, true);
    });
    // A stopping recording is already ending; asking again could fail it.
    if (phase == RecordingPhase::recording)
        m_callbacks.stopRecording();
    // The documents come last: until they are settled no reply can go out, so even a flush that
    // completes at once cannot end the quit halfway through this method.
    if (!m_callbacks.settleUnsavedDocuments) {
        documentsSettled();
        return;
    }
    m_callbacks.settleUnsavedDocuments([weak] {
        if (const auto self = weak.lock())
            (*self)->documentsSettled();
    });
}

void AppTerminationGate::finishClipboard(const std::optional<QString>& error, bool fromFlush)
{
    if (!m_terminationRequested || m_clipboardFinished)
        return;
    // Whichever comes first, the flush or the timer, closes this condition. A flush error that
    // arrives after the timer won is dropped without being logged.
    m_clipboardFinished = true;
    if (fromFlush && error)
        m_callbacks.logFlushFailure(*error);
    replyWhenDone();
}

void AppTerminationGate::clipboardTimeRanOut()
{
    // The user's copies weigh more than a second of quit: a save whose bytes still move is let
    // finish; only a stuck one is left behind.
    if (!m_clipboardFinished && m_callbacks.clipboardSaveMoving && m_callbacks.clipboardSaveMoving()) {
        const std::weak_ptr<AppTerminationGate*> weak = m_self;
        // With a fallback delay of 1 second, a moving save is checked at about 1.0, 1.25, 1.5
        // seconds and so on, until it finishes or stops moving.
        m_callbacks.scheduleAfter(movingSaveRecheckSeconds, [weak] {
            if (const auto self = weak.lock())
                (*self)->clipboardTimeRanOut();
        });
        return;
    }
    finishClipboard(std::nullopt, false);
}

void AppTerminationGate::recordingFinished()
{
    if (!m_terminationRequested || m_recordingFinished)
        return;
    m_recordingFinished = true;
    replyWhenDone();
}

void AppTerminationGate::documentsSettled()
{
    if (m_documentsSettled)
        return;
    m_documentsSettled = true;
    replyWhenDone();
}

QStringList AppTerminationGate::pendingWork() const
{
    QStringList pending;
    if (!m_terminationRequested || m_didReply)
        return pending;
    if (!m_clipboardFinished)
        pending.append(QStringLiteral("the clipboard history save"));
    if (!m_recordingFinished)
        pending.append(QStringLiteral("the screen recording"));
    if (!m_documentsSettled)
        pending.append(QStringLiteral("the question about unsaved documents"));
    return pending;
}

void AppTerminationGate::replyWhenDone()
{
    if (!m_clipboardFinished || !m_recordingFinished || !m_documentsSettled || m_didReply)
        return;
    // Set before the call, so a signal that arrives from inside reply() cannot cause a second one.
    m_didReply = true;
    m_callbacks.reply();
}

} // namespace quorvel
