/*
 * Encodes numbered picture frames, and sound when requested, into one movie file. `open` reserves
 * the file name, sets up the encoders and writes the container header; frames are accepted only
 * after that. Each write sends data to an encoder and moves the packets that are ready into the
 * shared muxer. `finish` flushes both encoders, writes the trailer and releases everything.
 */
#include "platform/media/FfmpegMovieWriter.h"

#include "platform/media/AacTrackEncoder.h"
#include "platform/media/EncodedPacketDrain.h"
#include "platform/media/ExclusiveOutputFile.h"
#include "platform/media/FfmpegError.h"

#include <QFile>

#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace quorvel {

namespace {

// One named preset for every recording: fast enough for 1080p at 60 fps on a laptop core.
constexpr const char* x264Preset = "veryfast";
// Applies only when the request sets no bit rate.
constexpr const char* constantQuality = "23";

} // namespace

FfmpegMovieWriter::FfmpegMovieWriter() = default;

// `m_format` is null after `finish` or a failed `open`, so the file is completed here only if it
// is still open.
FfmpegMovieWriter::~FfmpegMovieWriter()
{
    if (m_format)
        finish();
    release();
}

std::optional<QString> FfmpegMovieWriter::open(const ScreenRecorderRequest& request)
{
    if (auto error = createExclusively(request))
        return error;
    // The file exists by now, so a failed setup has to remove it. `release` closes it first.
    if (auto error = openEncoder(request)) {
        release();
        QFile::remove(m_path);
        return error;
    }
    return std::nullopt;
}

std::optional<QString> FfmpegMovieWriter::createExclusively(const ScreenRecorderRequest& request)
{
    // The descriptor only serves to claim the name. It is closed at once, and libav opens the file
    // again by its path.
    const ExclusiveOutputFile file = ExclusiveOutputFile::create(request.folder, request.fileName);
    if (file.error)
        return file.error;
    ::close(file.descriptor);
    m_path = file.path;
    return std::nullopt;
}

std::optional<QString> FfmpegMovieWriter::openEncoder(const ScreenRecorderRequest& request)
{
    const QByteArray path = QFile::encodeName(m_path);
    // The GIF route records a QuickTime movie first; both take the same fragments.
    const char* container = m_path.endsWith(QStringLiteral(".mov")) ? "mov" : "mp4";
    int result = avformat_alloc_output_context2(&m_format, nullptr, container, path.constData());
    if (result < 0)
        return ffmpegErrorText(result);

    // libx264 is preferred by name, with any other H.264 encoder as the fallback. The preset and
    // crf results are not checked, so an encoder lacking those options still opens.
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!codec)
        return ffmpegErrorText(AVERROR_ENCODER_NOT_FOUND);
    m_encoder = avcodec_alloc_context3(codec);
    m_encoder->width = request.outputWidth;
    m_encoder->height = request.outputHeight;
    m_encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    m_encoder->time_base = AVRational { 1, request.framesPerSecond };
    m_encoder->framerate = AVRational { request.framesPerSecond, 1 };
    // A key frame every second starts a fragment every second.
    m_encoder->gop_size = request.framesPerSecond;
    // Without B-frames, packets leave the encoder in display order.
    m_encoder->max_b_frames = 0;
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(m_encoder->priv_data, "preset", x264Preset, 0);
    // The rate is also the ceiling, over a buffer of one second: 8,000,000 bit/s gives a buffer of
    // 8,000,000 bits.
    if (request.bitRate > 0) {
        m_encoder->bit_rate = request.bitRate;
        m_encoder->rc_max_rate = request.bitRate;
        m_encoder->rc_buffer_size = request.bitRate;
    } else {
        av_opt_set(m_encoder->priv_data, "crf", constantQuality, 0);
    }
    if ((result = avcodec_open2(m_encoder, codec, nullptr)) < 0)
        return ffmpegErrorText(result);

    m_stream = avformat_new_stream(m_format, nullptr);
    m_stream->time_base = m_encoder->time_base;
    m_stream->avg_frame_rate = m_encoder->framerate;
    if ((result = avcodec_parameters_from_context(m_stream->codecpar, m_encoder)) < 0)
        return ffmpegErrorText(result);
    // The sound track has to join before the header is written, because the header lists the
    // streams.
    if (request.capturesSystemAudio || request.capturesMicrophone) {
        m_audio = std::make_unique<AacTrackEncoder>();
        if (auto error = m_audio->open(m_format))
            return error;
    }
    // Each fragment goes to the disk as soon as it is complete, not when the buffer fills.
    m_format->flags |= AVFMT_FLAG_FLUSH_PACKETS;
    if ((result = avio_open(&m_format->pb, path.constData(), AVIO_FLAG_WRITE)) < 0)
        return ffmpegErrorText(result);
    // A fragment begins at each key frame, and the movie header goes out at the start without
    // samples, so earlier fragments stay readable without the trailer.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    result = avformat_write_header(m_format, &options);
    av_dict_free(&options);
    if (result < 0)
        return ffmpegErrorText(result);
    // Tells `finish` that a trailer is due; one may only follow a written header.
    m_headerWritten = true;
    m_packet = av_packet_alloc();
    return std::nullopt;
}

std::optional<QString> FfmpegMovieWriter::write(AVFrame* frame, std::int64_t frameNumber)
{
    if (!m_encoder || !m_headerWritten)
        return ffmpegErrorText(AVERROR(EINVAL));
    // The time base is one frame, so number 90 at 60 fps shows at 1.5 s. A skipped number keeps
    // the previous picture on screen longer, but numbers must keep rising.
    frame->pts = frameNumber;
    const int result = avcodec_send_frame(m_encoder, frame);
    if (result < 0)
        return ffmpegErrorText(result);
    // Counts frames the encoder accepted, even if writing their packets then fails. `finish` keeps
    // the file when this is above zero.
    ++m_framesWritten;
    return drain();
}

std::optional<QString> FfmpegMovieWriter::writeAudio(const float* interleaved, std::int64_t frames)
{
    if (!m_audio || !m_headerWritten)
        return std::nullopt;
    return m_audio->write(interleaved, frames);
}

std::optional<QString> FfmpegMovieWriter::drain()
{
    return drainEncodedPackets(m_encoder, m_stream, m_format, m_packet);
}

// The order matters: both encoders are emptied before the trailer, and the file is closed before
// it may be removed. The first error is the one returned, and the trailer is attempted even after
// a failed flush.
std::optional<QString> FfmpegMovieWriter::finish()
{
    std::optional<QString> error;
    if (m_encoder && m_headerWritten) {
        avcodec_send_frame(m_encoder, nullptr);
        error = drain();
        if (m_audio && !error)
            error = m_audio->finish();
        const int result = av_write_trailer(m_format);
        if (!error && result < 0)
            error = ffmpegErrorText(result);
    }
    if (m_format && m_format->pb)
        avio_closep(&m_format->pb);
    release();
    if (m_framesWritten == 0 && !m_path.isEmpty())
        QFile::remove(m_path);
    return error;
}

// Can run repeatedly and on a half-open writer, since each pointer is null after it is freed. The
// streams are freed with `m_format`, so `m_stream` is only cleared. `m_path` and the frame count
// survive for `finish` and the caller.
void FfmpegMovieWriter::release()
{
    m_audio.reset();
    av_packet_free(&m_packet);
    avcodec_free_context(&m_encoder);
    if (m_format) {
        if (m_format->pb)
            avio_closep(&m_format->pb);
        avformat_free_context(m_format);
        m_format = nullptr;
    }
    m_stream = nullptr;
    m_headerWritten = false;
}

} // namespace quorvel
