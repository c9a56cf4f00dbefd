#pragma once

#include "core/recording/RecordingAudioMix.h"
#include "core/recording/RecordingFrameLoss.h"
#include "core/recording/RecordingFrameTimeline.h"
#include "core/recording/RecordingSoundWatch.h"
#include "core/recording/ScreenRecorder.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct AVFrame;

namespace quorvel {

class FfmpegMovieWriter;
class PulseAudioCapture;
class ScreenFrameScaler;
class X11ScreenGrabber;

// Records the X screen into H.264 in fragmented MP4, with the desktop's sound and the microphone
// in AAC when asked. The grab thread stamps each frame on the monotonic clock and converts it to
// YUV; the encode thread writes it. Frames that find the encoder's queue full are dropped, so a
// slow encoder never delays the grab, and every frame keeps the slot of its capture time: a
// computer that cannot keep up gives a movie of the right length with slots left empty, counted
// and reported, never a slowed-down one. Converted frames go back to the grab thread for reuse.
// Sound, stamped on the same clock, is placed on the frames' output clock, so it keeps in step
// across pauses, and mixed into one continuous track as long as the picture before it is
// encoded. The picture starts once every sound source delivers, so both are heard from the first
// frame; a source that goes quiet is reported.
class FfmpegScreenRecorder final : public ScreenRecorder {
public:
    // `beforeEncoding` runs on the encode thread before each frame is encoded; a test makes the
    // encoder slow with it.
    explicit FfmpegScreenRecorder(std::function<void()> beforeEncoding = {});
    ~FfmpegScreenRecorder() override;

    ScreenRecorderStart start(const ScreenRecorderRequest& request) override;
    void setPaused(bool paused) override;
    ScreenRecorderOutcome stop() override;

    // Frames waiting for the encoder before new ones are dropped.
    static constexpr std::size_t queueLimit = 8;
    // How long a late sound source is waited for: 2.5 s, longer than the two-second blocks some
    // sources deliver.
    static constexpr std::int64_t audioWaitFrames = 120000;
    // How long the picture waits for every sound source's first block: as long.
    static constexpr std::int64_t soundStartNanoseconds = 2'500'000'000;

private:
    struct QueuedFrame {
        AVFrame* frame;
        std::int64_t number;
    };

    void grabLoop();
    // The output number of a frame grabbed at `nanoseconds`, nothing to drop it. With m_mutex held.
    std::optional<std::int64_t> frameNumber(std::int64_t nanoseconds);
    // The output sample frame where the picture grabbed so far ends. With m_mutex held.
    std::int64_t pictureEnd() const;
    // Waits, for at most as long as a late source is waited for, until every source still
    // delivering has covered the whole picture.
    void awaitSound();
    void encodeLoop();
    std::optional<QString> startAudio(ScreenRecorderRequest& request);
    // Whether the mix waits for `source` and the watch minds it. With m_mutex held.
    void setSourceActive(int source, bool active);
    // On PulseAudio's thread.
    void soundArrived(int source, std::int64_t nanoseconds, const float* interleaved, std::int64_t frames);
    std::optional<QString> writeSound(const RecordingAudioMix::Chunk& chunk);
    std::optional<QString> finishSound();
    // A converted frame to fill, reused when one came back from the encoder; null when out of memory.
    AVFrame* spareFrame();
    void queueFrame(AVFrame* converted, std::int64_t number);
    void fail(const QString& error);
    void clearQueue();

    std::unique_ptr<X11ScreenGrabber> m_grabber;
    std::unique_ptr<ScreenFrameScaler> m_scaler;
    std::unique_ptr<FfmpegMovieWriter> m_writer;
    std::unique_ptr<RecordingFrameTimeline> m_timeline;
    std::unique_ptr<RecordingFrameLoss> m_loss;
    std::function<void()> m_beforeEncoding;
    std::unique_ptr<PulseAudioCapture> m_audio;
    std::unique_ptr<RecordingAudioMix> m_mix;
    std::unique_ptr<RecordingSoundWatch> m_soundWatch;
    std::condition_variable m_soundArrived;
    std::int64_t m_startedAt = 0;
    std::deque<RecordingAudioMix::Chunk> m_sound;
    std::int64_t m_lastFrame = -1;
    int m_framesPerSecond = 30;
    std::thread m_grabThread;
    std::thread m_encodeThread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QueuedFrame> m_queue;
    std::vector<AVFrame*> m_spare;
    bool m_grabbing = false;
    std::atomic<bool> m_stopRequested { false };
    std::optional<QString> m_error;
};

} // namespace quorvel
