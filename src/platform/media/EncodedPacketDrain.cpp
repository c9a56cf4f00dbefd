/*
 * Pulls finished packets out of an encoder until it wants more input or is fully flushed, handing
 * each to the muxer.
 */
#include "platform/media/EncodedPacketDrain.h"

#include "platform/media/FfmpegError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace quorvel {

std::optional<QString> drainEncodedPackets(
    AVCodecContext* encoder, AVStream* stream, AVFormatContext* movie, AVPacket* packet)
{
    for (;;) {
        int result = avcodec_receive_packet(encoder, packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return std::nullopt;
        if (result < 0)
            return ffmpegErrorText(result);
        // For example, 30 in a 1/60 time base becomes 7680 in a 1/15360 one, both half a second.
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // The muxer takes over the packet's data and leaves it blank for the next round.
        if ((result = av_interleaved_write_frame(movie, packet)) < 0)
            return ffmpegErrorText(result);
    }
}

} // namespace quorvel
