#pragma once

#include "core/recording/RecordingSampleClock.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace quorvel {

// Records the default sink's monitor (what the desktop plays) and, when asked, the default
// source (the microphone) from PulseAudio, or PipeWire's PulseAudio server, as interleaved
// stereo floats at 48 kHz. Each buffer is stamped on the monotonic clock from the sample count
// of its stream, not from when it arrived, so delivery jitter never moves the sound. A change
// of the default devices rebuilds the streams. Everything runs on PulseAudio's own thread.
class PulseAudioCapture {
public:
    enum Source { systemAudio = 0, microphone = 1 };
    static constexpr int sampleRate = 48000;
    static constexpr int channelCount = 2;

    struct Callbacks {
        std::function<void(
            Source, std::int64_t monotonicNanoseconds, const float* interleaved, std::int64_t frames)>
            samples;
        // Once, when the microphone could not be brought back; system audio goes on.
        std::function<void()> microphoneLost;
    };

    PulseAudioCapture() = default;
    ~PulseAudioCapture();
    PulseAudioCapture(const PulseAudioCapture&) = delete;
    PulseAudioCapture& operator=(const PulseAudioCapture&) = delete;

    // PulseAudio's error text when no server answers or a stream cannot be opened.
    std::optional<QString> start(bool systemAudio, bool microphone, Callbacks callbacks);
    void stop();
    // The microphone was asked for but could not be opened; the desktop's sound is recorded alone.
    bool microphoneMissing() const { return m_microphoneMissing; }

private:
    struct Stream {
        PulseAudioCapture* owner = nullptr;
        Source source = systemAudio;
        pa_stream* stream = nullptr;
        bool wanted = false;
        RecordingSampleClock clock { sampleRate };
        // The server answered since the stream's timing was last read.
        bool answered = false;
        // Samples read before the first anchor was settled, interleaved.
        std::vector<float> held;
    };

    bool waitForContext();
    std::optional<QString> open(Stream& entry);
    void streamFailed(Stream& entry);
    void close(Stream& entry);
    void read(Stream& entry);
    void rebuild();
    QString errorText() const;

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    std::array<Stream, 2> m_streams;
    Callbacks m_callbacks;
    bool m_microphoneLost = false;
    bool m_microphoneMissing = false;
    // Started: a device lost from now on is the recording's loss, not the start's failure.
    bool m_running = false;
};

} // namespace quorvel
