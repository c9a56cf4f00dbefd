#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

// Holds a quit until the clipboard history is written (or its time runs out) and an active
// screen recording has ended, then lets the application go, exactly once. Every signal arrives
// on the main thread; late signals are harmless.
class AppTerminationGate {
public:
    // What the recorder is doing when the quit is asked for.
    enum class RecordingPhase { idle, recording, stopping };

    // The flush reports an error text, or nothing on success.
    using FlushCompletion = std::function<void(std::optional<QString> error)>;

    struct Callbacks {
        std::function<void(FlushCompletion)> startClipboardFlush;
        std::function<void()> stopRecording;
        // Runs the block later on the main thread.
        std::function<void(double seconds, std::function<void()>)> scheduleAfter;
        std::function<void(const QString& error)> logFlushFailure;
        std::function<void()> reply;
    };

    // `recordingFallbackDelay` bounds the wait for a recording that never reports its end, so a
    // recorder that fails to stop cannot keep the process from quitting for ever.
    AppTerminationGate(double fallbackDelay, double recordingFallbackDelay, Callbacks callbacks);

    // Only the first request counts.
    void requestTermination(RecordingPhase phase);
    // The recorder reports that it no longer records.
    void recordingFinished();

    bool terminationRequested() const { return m_terminationRequested; }
    bool didReply() const { return m_didReply; }

private:
    void finishClipboard(const std::optional<QString>& error, bool fromFlush);
    void replyWhenDone();

    const double m_fallbackDelay;
    const double m_recordingFallbackDelay;
    Callbacks m_callbacks;
    bool m_terminationRequested = false;
    bool m_clipboardFinished = false;
    bool m_recordingFinished = true;
    bool m_didReply = false;
    // Scheduled blocks and the flush completion hold this weakly: a gate that is gone does nothing.
    std::shared_ptr<AppTerminationGate*> m_self;
};

} // namespace quorvel
