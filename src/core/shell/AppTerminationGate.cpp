#include "core/shell/AppTerminationGate.h"

namespace quorvel {

AppTerminationGate::AppTerminationGate(
    double fallbackDelay, double recordingFallbackDelay, Callbacks callbacks)
    : m_fallbackDelay(fallbackDelay)
    , m_recordingFallbackDelay(recordingFallbackDelay)
    , m_callbacks(std::move(callbacks))
    , m_self(std::make_shared<AppTerminationGate*>(this))
{
}

void AppTerminationGate::requestTermination(RecordingPhase phase)
{
    if (m_terminationRequested)
        return;
    m_terminationRequested = true;
    m_recordingFinished = phase == RecordingPhase::idle;

    const std::weak_ptr<AppTerminationGate*> weak = m_self;
    m_callbacks.scheduleAfter(m_fallbackDelay, [weak] {
        if (const auto self = weak.lock())
            (*self)->finishClipboard(std::nullopt, false);
    });
    if (!m_recordingFinished) {
        m_callbacks.scheduleAfter(m_recordingFallbackDelay, [weak] {
            if (const auto self = weak.lock())
                (*self)->recordingFinished();
        });
    }
    m_callbacks.startClipboardFlush([weak](std::optional<QString> error) {
        if (const auto self = weak.lock())
            (*self)->finishClipboard(error, true);
    });
    // A stopping recording is already ending; asking again could fail it.
    if (phase == RecordingPhase::recording)
        m_callbacks.stopRecording();
}

void AppTerminationGate::finishClipboard(const std::optional<QString>& error, bool fromFlush)
{
    if (!m_terminationRequested || m_clipboardFinished)
        return;
    m_clipboardFinished = true;
    if (fromFlush && error)
        m_callbacks.logFlushFailure(*error);
    replyWhenDone();
}

void AppTerminationGate::recordingFinished()
{
    if (!m_terminationRequested || m_recordingFinished)
        return;
    m_recordingFinished = true;
    replyWhenDone();
}

void AppTerminationGate::replyWhenDone()
{
    if (!m_clipboardFinished || !m_recordingFinished || m_didReply)
        return;
    m_didReply = true;
    m_callbacks.reply();
}

} // namespace quorvel
