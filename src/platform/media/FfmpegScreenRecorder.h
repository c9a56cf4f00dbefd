#pragma once

#include "core/recording/RecordingFrameTimeline.h"
#include "core/recording/ScreenRecorder.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

struct AVFrame;

namespace quorvel {

class FfmpegMovieWriter;
class ScreenFrameScaler;
class X11ScreenGrabber;

// Records the X screen into H.264 in fragmented MP4. The grab thread stamps each frame on the
// monotonic clock and hands it on; the encode thread scales and writes. Frames that find the
// encoder's queue full are dropped and counted, so a slow encoder never delays the grab.
class FfmpegScreenRecorder final : public ScreenRecorder {
public:
    FfmpegScreenRecorder();
    ~FfmpegScreenRecorder() override;

    ScreenRecorderStart start(const ScreenRecorderRequest& request) override;
    void setPaused(bool paused) override;
    ScreenRecorderOutcome stop() override;

    // Frames waiting for the encoder before new ones are dropped.
    static constexpr std::size_t queueLimit = 8;

private:
    struct QueuedFrame {
        AVFrame* frame;
        std::int64_t number;
    };

    void grabLoop();
    void encodeLoop();
    void fail(const QString& error);
    void clearQueue();

    std::unique_ptr<X11ScreenGrabber> m_grabber;
    std::unique_ptr<ScreenFrameScaler> m_scaler;
    std::unique_ptr<FfmpegMovieWriter> m_writer;
    std::unique_ptr<RecordingFrameTimeline> m_timeline;
    std::thread m_grabThread;
    std::thread m_encodeThread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QueuedFrame> m_queue;
    bool m_grabbing = false;
    std::atomic<bool> m_stopRequested { false };
    std::int64_t m_dropped = 0;
    std::optional<QString> m_error;
};

} // namespace quorvel
