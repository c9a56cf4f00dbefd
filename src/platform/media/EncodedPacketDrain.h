#pragma once

#include <QString>

#include <optional>

struct AVCodecContext;
struct AVFormatContext;
struct AVPacket;
struct AVStream;

namespace quorvel {

// Moves every packet the encoder has ready into its stream of the movie, in the stream's time
// base; libav's error text when encoding or writing failed.
std::optional<QString> drainEncodedPackets(
    AVCodecContext* encoder, AVStream* stream, AVFormatContext* movie, AVPacket* packet);

} // namespace quorvel
