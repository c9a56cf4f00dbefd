#include "platform/media/ScreenFrameScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace quorvel {

namespace {

// Chroma is subsampled by two: keep positions and sizes even.
int even(double value)
{
    const int rounded = static_cast<int>(std::lround(value));
    return rounded - rounded % 2;
}

} // namespace

ScreenFrameScaler::ScreenFrameScaler(const X11ScreenGrabber::Area& requested,
    const X11ScreenGrabber::Area& visible, int outputWidth, int outputHeight)
    : m_outputWidth(outputWidth)
    , m_outputHeight(outputHeight)
{
    const double sx = static_cast<double>(outputWidth) / std::max(1, requested.width);
    const double sy = static_cast<double>(outputHeight) / std::max(1, requested.height);
    m_target.x = std::clamp(even(visible.x * sx), 0, outputWidth - 2);
    m_target.y = std::clamp(even(visible.y * sy), 0, outputHeight - 2);
    m_target.width = std::clamp(even(visible.width * sx), 2, outputWidth - m_target.x);
    m_target.height = std::clamp(even(visible.height * sy), 2, outputHeight - m_target.y);
    m_padded = m_target.width != outputWidth || m_target.height != outputHeight;
}

ScreenFrameScaler::~ScreenFrameScaler()
{
    sws_freeContext(m_context);
}

AVFrame* ScreenFrameScaler::scale(const AVFrame* grabbed)
{
    m_context = sws_getCachedContext(m_context, grabbed->width, grabbed->height,
        static_cast<AVPixelFormat>(grabbed->format), m_target.width, m_target.height, AV_PIX_FMT_YUV420P,
        SWS_BILINEAR, nullptr, nullptr, nullptr);
    AVFrame* frame = av_frame_alloc();
    frame->width = m_outputWidth;
    frame->height = m_outputHeight;
    frame->format = AV_PIX_FMT_YUV420P;
    if (!m_context || av_frame_get_buffer(frame, 0) < 0) {
        av_frame_free(&frame);
        return nullptr;
    }
    if (m_padded) {
        // Video-range black.
        for (int row = 0; row < m_outputHeight; ++row)
            std::memset(frame->data[0] + row * frame->linesize[0], 16, m_outputWidth);
        for (int plane = 1; plane <= 2; ++plane)
            for (int row = 0; row < m_outputHeight / 2; ++row)
                std::memset(frame->data[plane] + row * frame->linesize[plane], 128, m_outputWidth / 2);
    }
    uint8_t* destination[4] = {
        frame->data[0] + m_target.y * frame->linesize[0] + m_target.x,
        frame->data[1] + m_target.y / 2 * frame->linesize[1] + m_target.x / 2,
        frame->data[2] + m_target.y / 2 * frame->linesize[2] + m_target.x / 2,
        nullptr,
    };
    sws_scale(m_context, grabbed->data, grabbed->linesize, 0, grabbed->height, destination, frame->linesize);
    return frame;
}

} // namespace quorvel
