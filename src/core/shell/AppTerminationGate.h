#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

// Holds a quit until what the user is owed is delivered, then lets the application go, exactly
// once: running actions are cancelled, the clipboard history is written (or its time runs out),
// an active screen recording is finished with its file (a GIF export included, for as long as it
// moves) and every document with unsaved edits has been answered for. A quit, once begun,
// completes: further requests are ignored. Every signal arrives on the main thread; late signals
// are harmless.
class AppTerminationGate {
public:
    // What the recorder is doing when the quit is asked for.
    enum class RecordingPhase { idle, recording, stopping };

    // The flush reports an error text, or nothing on success.
    using FlushCompletion = std::function<void(std::optional<QString> error)>;

    struct Callbacks {
        std::function<void()> cancelJobs;
        std::function<void(FlushCompletion)> startClipboardFlush;
        // Whether the history's save is still under way and moving (writing bytes, or queued
        // behind another): one that is, is waited for past the flush's time, up to the quit's own
        // limit. Absent: never.
        std::function<bool()> clipboardSaveMoving;
        std::function<void()> stopRecording;
        // Asks about each document with unsaved edits and calls its argument once all are settled.
        std::function<void(std::function<void()>)> settleUnsavedDocuments;
        // Runs the block later on the main thread.
        std::function<void(double seconds, std::function<void()>)> scheduleAfter;
        std::function<void(const QString& error)> logFlushFailure;
        std::function<void()> reply;
    };

    // `fallbackDelay` bounds the clipboard flush only, unless its save still moves then: the
    // history may miss its latest change when its save is stuck, while a recording or a document
    // is never cut short.
    AppTerminationGate(double fallbackDelay, Callbacks callbacks);

    // How often a save that outlasted the flush's time is looked at again.
    static constexpr double movingSaveRecheckSeconds = 0.25;

    // Only the first request counts.
    void requestTermination(RecordingPhase phase);
    // The recorder reports that it no longer records and its file is delivered.
    void recordingFinished();

    bool terminationRequested() const { return m_terminationRequested; }
    // A quit under way still waits for the recording to end.
    bool waitsForRecording() const { return m_terminationRequested && !m_recordingFinished && !m_didReply; }
    bool didReply() const { return m_didReply; }
    // What the gate still waits for, in words for a log line; empty once it replied.
    QStringList pendingWork() const;

private:
    void finishClipboard(const std::optional<QString>& error, bool fromFlush);
    void clipboardTimeRanOut();
    void documentsSettled();
    void replyWhenDone();

    const double m_fallbackDelay;
    Callbacks m_callbacks;
    bool m_terminationRequested = false;
    bool m_clipboardFinished = false;
    bool m_recordingFinished = true;
    bool m_documentsSettled = false;
    bool m_didReply = false;
    // Scheduled blocks and completions hold this weakly: a gate that is gone does nothing.
    std::shared_ptr<AppTerminationGate*> m_self;
};

} // namespace quorvel
