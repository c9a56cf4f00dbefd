#pragma once

#include "core/recording/ScreenRecorderRequest.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace quorvel {

class AacTrackEncoder;

// One H.264 track, and an AAC track when the request captures sound, in fragmented MP4: a
// fragment per second, so a recording whose process dies still plays up to its last fragment. The
// file is created exclusively; a taken name moves on to " 2", " 3"…, so an existing file is never
// touched. One thread at a time.
class FfmpegMovieWriter {
public:
    FfmpegMovieWriter();
    ~FfmpegMovieWriter();
    FfmpegMovieWriter(const FfmpegMovieWriter&) = delete;
    FfmpegMovieWriter& operator=(const FfmpegMovieWriter&) = delete;

    // An error text, or nothing when the file is open and ready for frames of the request's
    // output size, rate and bit rate.
    std::optional<QString> open(const ScreenRecorderRequest& request);
    const QString& path() const { return m_path; }
    // A YUV 4:2:0 frame of the writer's size at the given frame number.
    std::optional<QString> write(AVFrame* frame, std::int64_t frameNumber);
    // Interleaved stereo floats at 48 kHz, continuing the sound track; ignored without one.
    std::optional<QString> writeAudio(const float* interleaved, std::int64_t frames);
    bool hasAudio() const { return m_audio != nullptr; }
    // Drains the encoder and closes the file; with no frame written the file is removed.
    std::optional<QString> finish();
    std::int64_t framesWritten() const { return m_framesWritten; }

private:
    std::optional<QString> createExclusively(const ScreenRecorderRequest& request);
    std::optional<QString> openEncoder(const ScreenRecorderRequest& request);
    std::optional<QString> drain();
    void release();

    QString m_path;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_encoder = nullptr;
    AVStream* m_stream = nullptr;
    AVPacket* m_packet = nullptr;
    std::unique_ptr<AacTrackEncoder> m_audio;
    bool m_headerWritten = false;
    std::int64_t m_framesWritten = 0;
};

} // namespace quorvel
