#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

// What the grabber records: a rectangle of the screen in device pixels (it may reach past the
// screen's edge; what lies outside is black), scaled to the output size.
struct ScreenRecorderRequest {
    QString folder;
    QString fileName;
    int sourceX = 0;
    int sourceY = 0;
    int sourceWidth = 2;
    int sourceHeight = 2;
    int outputWidth = 2;
    int outputHeight = 2;
    int framesPerSecond = 30;
    // Bits per second; 0 asks for constant quality instead.
    int bitRate = 0;
    bool showsCursor = true;
};

struct ScreenRecorderStart {
    // The recorder's own error text when nothing was started.
    std::optional<QString> error;
    // The file actually created; a taken name moves on to the next numbered one.
    QString outputPath;
};

struct ScreenRecorderOutcome {
    long long framesWritten = 0;
    // Frames that came while the encoder was still busy with earlier ones.
    long long framesDropped = 0;
    std::optional<QString> error;
};

// Grabs the screen and writes a movie. Start, pause and stop come from the main thread; the
// recorder works on threads of its own. A recording that wrote no frame leaves no file behind,
// and the recorder never removes a file it did not create.
class ScreenRecorder {
public:
    virtual ~ScreenRecorder() = default;
    virtual ScreenRecorderStart start(const ScreenRecorderRequest& request) = 0;
    // While paused frames are dropped and the output's clock stands still, so the movie has no gap.
    virtual void setPaused(bool paused) = 0;
    // Finishes the movie and waits for it.
    virtual ScreenRecorderOutcome stop() = 0;

    // Called once, on the recorder's own thread, when a recording ends by itself (the display
    // went away, the disk filled); stop() then gives its error.
    void setFailureHandler(std::function<void()> failed) { m_failed = std::move(failed); }

protected:
    void reportFailure() const
    {
        if (m_failed)
            m_failed();
    }

private:
    std::function<void()> m_failed;
};

} // namespace quorvel
