/*
 * Stereo float samples pass through a sample-format converter into a FIFO, which cuts feeds of
 * arbitrary length into the fixed frame size the encoder takes. Each frame is numbered, encoded,
 * and its packets are written to the borrowed movie. `open` has to succeed before `write` does
 * anything, and `finish` comes last, because it puts the encoder into its draining state.
 */
#include "platform/media/AacTrackEncoder.h"

#include "platform/media/EncodedPacketDrain.h"
#include "platform/media/FfmpegError.h"

#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace quorvel {

// The libav free calls accept null, so a track whose `open` stopped halfway is released too.
// `m_stream` is not freed here because it belongs to the movie.
AacTrackEncoder::~AacTrackEncoder()
{
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    if (m_fifo)
        av_audio_fifo_free(m_fifo);
    swr_free(&m_resampler);
    avcodec_free_context(&m_encoder);
}

std::optional<QString> AacTrackEncoder::open(AVFormatContext* movie)
{
    m_movie = movie;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        return ffmpegErrorText(AVERROR_ENCODER_NOT_FOUND);
    m_encoder = avcodec_alloc_context3(codec);
    if (!m_encoder)
        return ffmpegErrorText(AVERROR(ENOMEM));
    m_encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_encoder->sample_rate = sampleRate;
    av_channel_layout_default(&m_encoder->ch_layout, channelCount);
    m_encoder->bit_rate = bitRate;
    // One tick per sample, so a timestamp is simply a sample index: 48000 is one second.
    m_encoder->time_base = AVRational { 1, sampleRate };
    // Has to be set before the encoder opens. Such containers keep the codec configuration in the
    // file header instead of repeating it in the packets.
    if (movie->oformat->flags & AVFMT_GLOBALHEADER)
        m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = avcodec_open2(m_encoder, codec, nullptr);
    if (result < 0)
        return ffmpegErrorText(result);
    m_stream = avformat_new_stream(movie, nullptr);
    m_stream->time_base = m_encoder->time_base;
    // Copied only after `avcodec_open2`, which fills in the configuration data the container
    // header needs.
    if ((result = avcodec_parameters_from_context(m_stream->codecpar, m_encoder)) < 0)
        return ffmpegErrorText(result);

    // Interleaved floats in, the encoder's planar floats out, same rate and layout.
    result = swr_alloc_set_opts2(&m_resampler, &m_encoder->ch_layout, AV_SAMPLE_FMT_FLTP, sampleRate,
        &m_encoder->ch_layout, AV_SAMPLE_FMT_FLT, sampleRate, 0, nullptr);
    if (result < 0 || (result = swr_init(m_resampler)) < 0)
        return ffmpegErrorText(result);
    // `frame_size` is known only once the encoder is open. Four frames is just the starting
    // capacity, as the FIFO grows when a write needs more.
    m_fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, channelCount, m_encoder->frame_size * 4);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_fifo || !m_frame || !m_packet)
        return ffmpegErrorText(AVERROR(ENOMEM));
    return std::nullopt;
}

std::optional<QString> AacTrackEncoder::write(const float* interleaved, std::int64_t frames)
{
    // A track that is not open, or an empty feed, counts as success and adds nothing.
    if (!m_resampler || frames <= 0)
        return std::nullopt;
    // One block holds both planes: for 480 frames it has 960 floats, the left channel from index 0
    // and the right from index 480.
    std::vector<float> planar(static_cast<std::size_t>(frames) * channelCount);
    std::uint8_t* planes[channelCount] = { reinterpret_cast<std::uint8_t*>(planar.data()),
        reinterpret_cast<std::uint8_t*>(planar.data() + frames) };
    const std::uint8_t* input[1] = { reinterpret_cast<const std::uint8_t*>(interleaved) };
    const int converted
        = swr_convert(m_resampler, planes, static_cast<int>(frames), input, static_cast<int>(frames));
    if (converted < 0)
        return ffmpegErrorText(converted);
    if (av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(planes), converted) < converted)
        return ffmpegErrorText(AVERROR(ENOMEM));
    // With a frame size of 1024, a feed of 1500 encodes one frame and leaves 476 samples waiting.
    // The next 1500 make 1976, so one more frame goes out and 952 stay.
    while (av_audio_fifo_size(m_fifo) >= m_encoder->frame_size) {
        if (auto error = encodeFrom(m_encoder->frame_size))
            return error;
    }
    return std::nullopt;
}

std::optional<QString> AacTrackEncoder::encodeFrom(int frames)
{
    // Unref also resets the fields, so they are all set again below. A new buffer is taken each
    // time because the encoder may still hold a reference to the previous one.
    av_frame_unref(m_frame);
    m_frame->nb_samples = frames;
    m_frame->format = AV_SAMPLE_FMT_FLTP;
    m_frame->sample_rate = sampleRate;
    av_channel_layout_copy(&m_frame->ch_layout, &m_encoder->ch_layout);
    int result = av_frame_get_buffer(m_frame, 0);
    if (result < 0)
        return ffmpegErrorText(result);
    if (av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(m_frame->data), frames) < frames)
        return ffmpegErrorText(AVERROR(EINVAL));
    // The running total before this frame is its timestamp: 0, then 1024, then 2048 for full
    // frames.
    m_frame->pts = m_samples;
    m_samples += frames;
    return send(m_frame);
}

std::optional<QString> AacTrackEncoder::send(AVFrame* frame)
{
    const int result = avcodec_send_frame(m_encoder, frame);
    if (result < 0)
        return ffmpegErrorText(result);
    return drainEncodedPackets(m_encoder, m_stream, m_movie, m_packet);
}

std::optional<QString> AacTrackEncoder::finish()
{
    if (!m_encoder || !m_fifo)
        return std::nullopt;
    // `write` has already taken the full frames, so less than one remains. The encoder accepts a
    // short frame only as the last one.
    if (const int left = av_audio_fifo_size(m_fifo); left > 0) {
        if (auto error = encodeFrom(left))
            return error;
    }
    // A null frame starts draining: the encoder gives up its delayed packets and takes no further
    // input.
    return send(nullptr);
}

} // namespace quorvel
