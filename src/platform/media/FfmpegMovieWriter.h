#pragma once

#include "core/recording/ScreenRecorderRequest.h"

#include <QString>

#include <cstdint>
#include <optional>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace quorvel {

// One H.264 track in fragmented MP4: a fragment per second, so a recording whose process dies
// still plays up to its last fragment. The file is created exclusively; a taken name moves on to
// " 2", " 3"…, so an existing file is never touched. One thread at a time.
class FfmpegMovieWriter {
public:
    FfmpegMovieWriter() = default;
    ~FfmpegMovieWriter();
    FfmpegMovieWriter(const FfmpegMovieWriter&) = delete;
    FfmpegMovieWriter& operator=(const FfmpegMovieWriter&) = delete;

    // An error text, or nothing when the file is open and ready for frames of the request's
    // output size, rate and bit rate.
    std::optional<QString> open(const ScreenRecorderRequest& request);
    const QString& path() const { return m_path; }
    // A YUV 4:2:0 frame of the writer's size at the given frame number.
    std::optional<QString> write(AVFrame* frame, std::int64_t frameNumber);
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
    bool m_headerWritten = false;
    std::int64_t m_framesWritten = 0;
};

} // namespace quorvel
