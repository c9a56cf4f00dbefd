#pragma once

#include <QString>

#include <cstdint>
#include <optional>

struct AVAudioFifo;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;

namespace quorvel {

// The movie's sound track: AAC at 48 kHz, stereo, 128 kbit/s, fed interleaved floats that
// libswresample turns into the planar floats the encoder takes. Its samples are numbered from
// the start of the track, so a continuous feed keeps it in step with the picture. One thread.
class AacTrackEncoder {
public:
    static constexpr int sampleRate = 48000;
    static constexpr int channelCount = 2;
    static constexpr int bitRate = 128000;

    AacTrackEncoder() = default;
    ~AacTrackEncoder();
    AacTrackEncoder(const AacTrackEncoder&) = delete;
    AacTrackEncoder& operator=(const AacTrackEncoder&) = delete;

    // Adds the track to a movie whose header is not written yet.
    std::optional<QString> open(AVFormatContext* movie);
    std::optional<QString> write(const float* interleaved, std::int64_t frames);
    // Encodes what is left, a last short frame included.
    std::optional<QString> finish();
    std::int64_t samplesWritten() const { return m_samples; }

private:
    std::optional<QString> encodeFrom(int frames);
    std::optional<QString> send(AVFrame* frame);

    AVFormatContext* m_movie = nullptr;
    AVCodecContext* m_encoder = nullptr;
    AVStream* m_stream = nullptr;
    SwrContext* m_resampler = nullptr;
    AVAudioFifo* m_fifo = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    std::int64_t m_samples = 0;
};

} // namespace quorvel
