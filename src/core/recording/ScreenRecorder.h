#pragma once

#include "core/recording/RecordingSoundSource.h"
#include "core/recording/RecordingWorkProgress.h"
#include "core/recording/ScreenRecorderOutcome.h"
#include "core/recording/ScreenRecorderRequest.h"
#include "core/recording/ScreenRecorderStart.h"

#include <functional>
#include <memory>

namespace quorvel {

// Grabs the screen and writes a movie. Start and pause come from the main thread, stop from any
// one thread while nothing else is called; the recorder works on threads of its own. A
// recording that wrote no frame leaves no file behind, and the recorder never removes a file it
// did not create.
class ScreenRecorder {
public:
    virtual ~ScreenRecorder() = default;
    virtual ScreenRecorderStart start(const ScreenRecorderRequest& request) = 0;
    // While paused frames are dropped and the output's clock stands still, so the movie has no gap.
    virtual void setPaused(bool paused) = 0;
    // Finishes the movie and waits for it: seconds at times, so callers keep it off the main thread.
    virtual ScreenRecorderOutcome stop() = 0;

    // Called once, on the recorder's own thread, when a recording ends by itself (the display
    // went away, the disk filled); stop() then gives its error.
    void setFailureHandler(std::function<void()> failed) { m_failed = std::move(failed); }
    // Called once, on the recorder's own thread, when the microphone went away for good; the
    // recording goes on without it.
    void setMicrophoneLostHandler(std::function<void()> lost) { m_microphoneLost = std::move(lost); }
    // Called once a recording for each sound source that has delivered nothing for a second, on
    // the recorder's own thread; the recording goes on with silence in its place.
    void setSoundQuietHandler(std::function<void(RecordingSoundSource)> quiet)
    {
        m_soundQuiet = std::move(quiet);
    }
    // Called once, on the recorder's own thread, when this computer cannot keep up and the movie
    // visibly loses frames; the recording goes on, and keeps its length.
    void setFramesDroppingHandler(std::function<void()> dropping) { m_framesDropping = std::move(dropping); }
    // Told, on the recorder's own threads, of every frame and block of sound written.
    void setProgress(std::shared_ptr<RecordingWorkProgress> progress) { m_progress = std::move(progress); }

protected:
    const std::shared_ptr<RecordingWorkProgress>& progress() const { return m_progress; }
    void reportProgress() const
    {
        if (m_progress)
            m_progress->advanced();
    }
    void reportFailure() const
    {
        if (m_failed)
            m_failed();
    }
    void reportMicrophoneLost() const
    {
        if (m_microphoneLost)
            m_microphoneLost();
    }
    void reportSoundQuiet(RecordingSoundSource source) const
    {
        if (m_soundQuiet)
            m_soundQuiet(source);
    }
    void reportFramesDropping() const
    {
        if (m_framesDropping)
            m_framesDropping();
    }

private:
    std::function<void()> m_failed;
    std::function<void()> m_microphoneLost;
    std::function<void(RecordingSoundSource)> m_soundQuiet;
    std::function<void()> m_framesDropping;
    std::shared_ptr<RecordingWorkProgress> m_progress;
};

} // namespace quorvel
