#pragma once

#include "core/recording/RecordingAudioMix.h"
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
class PulseAudioCapture;
class ScreenFrameScaler;
class X11ScreenGrabber;

// Records the X screen into H.264 in fragmented MP4, with the desktop's sound and the microphone
// in AAC when asked. The grab thread stamps each frame on the monotonic clock and hands it on;
// the encode thread scales and writes. Frames that find the encoder's queue full are dropped and
// counted, so a slow encoder never delays the grab. Sound, stamped on the same clock, is placed
// on the frames' output clock, so it keeps in step across pauses, and mixed into one continuous
// track before it is encoded.
class FfmpegScreenRecorder final : public ScreenRecorder {
public:
    FfmpegScreenRecorder();
    ~FfmpegScreenRecorder() override;

    ScreenRecorderStart start(const ScreenRecorderRequest& request) override;
    void setPaused(bool paused) override;
    ScreenRecorderOutcome stop() override;

    // Frames waiting for the encoder before new ones are dropped.
    static constexpr std::size_t queueLimit = 8;
    // How long the leading sound source waits for a silent one: 200 ms.
    static constexpr std::int64_t audioWaitFrames = 9600;

private:
    struct QueuedFrame {
        AVFrame* frame;
        std::int64_t number;
    };

    void grabLoop();
    void encodeLoop();
    std::optional<QString> startAudio(ScreenRecorderRequest& request);
    // On PulseAudio's thread.
    void soundArrived(int source, std::int64_t nanoseconds, const float* interleaved, std::int64_t frames);
    std::optional<QString> writeSound(const RecordingAudioMix::Chunk& chunk);
    std::optional<QString> finishSound();
    void fail(const QString& error);
    void clearQueue();

    std::unique_ptr<X11ScreenGrabber> m_grabber;
    std::unique_ptr<ScreenFrameScaler> m_scaler;
    std::unique_ptr<FfmpegMovieWriter> m_writer;
    std::unique_ptr<RecordingFrameTimeline> m_timeline;
    std::unique_ptr<PulseAudioCapture> m_audio;
    std::unique_ptr<RecordingAudioMix> m_mix;
    std::deque<RecordingAudioMix::Chunk> m_sound;
    std::int64_t m_lastFrame = -1;
    int m_framesPerSecond = 30;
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
