/*
 * Opens a movie with libavformat and pulls pictures from its best video stream through one
 * decoder, packet and frame that are reused throughout. next() asks the decoder first and feeds it
 * packets only when it wants more, then drains it at the end of the file. open() must succeed
 * before the other methods are called, as they use its pointers unchecked.
 */
#include "platform/media/MovieFrameReader.h"

#include "platform/media/FfmpegError.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace quorvel {

MovieFrameReader::~MovieFrameReader()
{
    // Each of these calls accepts a null pointer, so a reader whose open() failed halfway is
    // released the same way.
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_decoder);
    avformat_close_input(&m_format);
}

std::optional<QString> MovieFrameReader::open(const QString& path)
{
    int result = avformat_open_input(&m_format, QFile::encodeName(path).constData(), nullptr, nullptr);
    if (result < 0)
        return ffmpegErrorText(result);
    if ((result = avformat_find_stream_info(m_format, nullptr)) < 0)
        return ffmpegErrorText(result);
    const AVCodec* codec = nullptr;
    m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m_stream < 0)
        return ffmpegErrorText(m_stream);
    m_decoder = avcodec_alloc_context3(codec);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_decoder || !m_packet || !m_frame)
        return ffmpegErrorText(AVERROR(ENOMEM));
    if ((result = avcodec_parameters_to_context(m_decoder, m_format->streams[m_stream]->codecpar)) < 0)
        return ffmpegErrorText(result);
    if ((result = avcodec_open2(m_decoder, codec, nullptr)) < 0)
        return ffmpegErrorText(result);
    return std::nullopt;
}

double MovieFrameReader::durationSeconds() const
{
    const AVStream* stream = m_format->streams[m_stream];
    // An unknown duration is negative in libav, so it falls through to the container's, which
    // counts in millionths: 2,500,000 gives 2.5 s.
    if (stream->duration > 0 && stream->time_base.den > 0)
        return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    return m_format->duration > 0 ? static_cast<double>(m_format->duration) / AV_TIME_BASE : 0.0;
}

int MovieFrameReader::width() const
{
    return m_decoder->width;
}

int MovieFrameReader::height() const
{
    return m_decoder->height;
}

AVFrame* MovieFrameReader::next(double& seconds, QString& error)
{
    for (;;) {
        int result = avcodec_receive_frame(m_decoder, m_frame);
        if (result >= 0) {
            const AVStream* stream = m_format->streams[m_stream];
            // Times count from the stream's own start: a timestamp of 3000 with a start of 1000
            // and a time base of 1/1000 gives 2 s. A frame without a timestamp gets 0.
            const std::int64_t pts = m_frame->best_effort_timestamp != AV_NOPTS_VALUE
                ? m_frame->best_effort_timestamp
                    - (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0)
                : 0;
            seconds = static_cast<double>(pts) * av_q2d(stream->time_base);
            return m_frame;
        }
        // The normal end leaves `error` untouched, so the caller should pass it in empty to tell
        // the two apart.
        if (result == AVERROR_EOF)
            return nullptr;
        if (result != AVERROR(EAGAIN)) {
            error = ffmpegErrorText(result);
            return nullptr;
        }
        // Keeps the loop from running for ever if the decoder still asks for data after it was
        // told there is none.
        if (m_drained) {
            error = ffmpegErrorText(AVERROR_EOF);
            return nullptr;
        }
        // The decoder wants more: the next packet of our track, or the end of the file.
        for (;;) {
            result = av_read_frame(m_format, m_packet);
            if (result < 0) {
                m_drained = true;
                // A null packet starts draining, so the frames the decoder still holds come out
                // before it reports the end.
                avcodec_send_packet(m_decoder, nullptr);
                break;
            }
            const bool ours = m_packet->stream_index == m_stream;
            if (ours)
                result = avcodec_send_packet(m_decoder, m_packet);
            // The packet is reused, so its data is released each time, also for other streams'
            // packets.
            av_packet_unref(m_packet);
            // A damaged packet is skipped and decoding goes on with the next one, while other
            // errors end it.
            if (ours && result < 0 && result != AVERROR_INVALIDDATA) {
                error = ffmpegErrorText(result);
                return nullptr;
            }
            if (ours)
                break;
        }
    }
}

} // namespace quorvel
