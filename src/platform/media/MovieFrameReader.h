#pragma once

#include <QString>

#include <optional>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace quorvel {

// Decodes the video track of a movie file frame by frame, in presentation order. One thread.
class MovieFrameReader {
public:
    MovieFrameReader() = default;
    ~MovieFrameReader();
    MovieFrameReader(const MovieFrameReader&) = delete;
    MovieFrameReader& operator=(const MovieFrameReader&) = delete;

    // libav's error text, or nothing when the movie is open.
    std::optional<QString> open(const QString& path);
    // The movie's length in seconds; 0 when the file does not say.
    double durationSeconds() const;
    int width() const;
    int height() const;

    // The next frame, owned by the reader until the next call, with its time in seconds; nothing
    // at the end of the movie, or with `error` set when decoding failed.
    AVFrame* next(double& seconds, QString& error);

private:
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_decoder = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_stream = -1;
    bool m_drained = false;
};

} // namespace quorvel
