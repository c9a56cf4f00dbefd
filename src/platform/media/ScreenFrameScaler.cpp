/*
 * Scales each grabbed picture into an even-aligned rectangle of a 4:2:0 output frame and leaves
 * the rest of that frame black. The constructor works out the rectangle once; the first call to
 * scale builds the swscale context from the frame it is given. An output frame without a buffer
 * gets one, with its black border; one that has a buffer is written again inside the rectangle
 * only, so the border stays as painted.
 */
#include "platform/media/ScreenFrameScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace quorvel {

namespace {

// Chroma is subsampled by two: keep positions and sizes even.
int even(double value)
{
    // Rounds to the nearest integer, then toward zero to an even one: 7.2 gives 7 and then 6,
    // while -3 gives -2.
    const int rounded = static_cast<int>(std::lround(value));
    return rounded - rounded % 2;
}

} // namespace

ScreenFrameScaler::ScreenFrameScaler(const X11ScreenGrabber::Area& requested,
    const X11ScreenGrabber::Area& visible, int outputWidth, int outputHeight)
    : m_target(av_frame_alloc())
    , m_outputWidth(outputWidth)
    , m_outputHeight(outputHeight)
{
    // Output pixels per requested pixel; with 1000 requested and 500 out, a visible x of 200 lands
    // at 100. The max keeps an empty request from dividing by zero.
    const double sx = static_cast<double>(outputWidth) / std::max(1, requested.width);
    const double sy = static_cast<double>(outputHeight) / std::max(1, requested.height);
    // Position comes before size, because the size is limited to what is left after it. At least 2
    // pixels always remain: a width of 0.8 rounds to 1, becomes 0 as even, and is raised to 2. The
    // output must itself be at least 2 by 2 for these bounds to hold.
    m_area.x = std::clamp(even(visible.x * sx), 0, outputWidth - 2);
    m_area.y = std::clamp(even(visible.y * sy), 0, outputHeight - 2);
    m_area.width = std::clamp(even(visible.width * sx), 2, outputWidth - m_area.x);
    m_area.height = std::clamp(even(visible.height * sy), 2, outputHeight - m_area.y);
    m_padded = m_area.width != outputWidth || m_area.height != outputHeight;
}

ScreenFrameScaler::~ScreenFrameScaler()
{
    av_frame_free(&m_target);
    sws_freeContext(m_context);
}

bool ScreenFrameScaler::prepare(const AVFrame* grabbed)
{
    // The first frame's size and format are fixed in the context, so later frames are expected to
    // match them.
    if (m_context)
        return true;
    // Only the frame-based call spreads the work over threads; 0 asks for one per core.
    m_context = sws_alloc_context();
    if (!m_context)
        return false;
    av_opt_set_int(m_context, "srcw", grabbed->width, 0);
    av_opt_set_int(m_context, "srch", grabbed->height, 0);
    av_opt_set_int(m_context, "src_format", grabbed->format, 0);
    av_opt_set_int(m_context, "dstw", m_area.width, 0);
    av_opt_set_int(m_context, "dsth", m_area.height, 0);
    av_opt_set_int(m_context, "dst_format", AV_PIX_FMT_YUV420P, 0);
    av_opt_set_int(m_context, "sws_flags", SWS_BILINEAR, 0);
    av_opt_set_int(m_context, "threads", 0, 0);
    if (sws_init_context(m_context, nullptr, nullptr) < 0) {
        // Dropped again so that the check at the top does not take a half-made context for a ready
        // one; the next frame tries afresh.
        sws_freeContext(m_context);
        m_context = nullptr;
        return false;
    }
    return true;
}

bool ScreenFrameScaler::allocate(AVFrame* into) const
{
    into->width = m_outputWidth;
    into->height = m_outputHeight;
    into->format = AV_PIX_FMT_YUV420P;
    if (av_frame_get_buffer(into, 0) < 0)
        return false;
    if (m_padded) {
        // Video-range black.
        for (int row = 0; row < m_outputHeight; ++row)
            std::memset(into->data[0] + row * into->linesize[0], 16, m_outputWidth);
        for (int plane = 1; plane <= 2; ++plane)
            for (int row = 0; row < m_outputHeight / 2; ++row)
                std::memset(into->data[plane] + row * into->linesize[plane], 128, m_outputWidth / 2);
    }
    return true;
}

bool ScreenFrameScaler::scale(const AVFrame* grabbed, AVFrame* into)
{
    if (!prepare(grabbed))
        return false;
    // A frame the encoder still holds is copied rather than written over.
    if (into->buf[0] ? av_frame_make_writable(into) < 0 : !allocate(into))
        return false;
    // The target shares the buffer of `into` but has its own size and plane pointers, so they can
    // be narrowed to the rectangle without changing `into`.
    if (av_frame_ref(m_target, into) < 0)
        return false;
    m_target->width = m_area.width;
    m_target->height = m_area.height;
    // For a rectangle at x 100, y 20, luma starts 20 rows down and 100 bytes in, chroma 10 rows
    // down and 50 bytes in.
    m_target->data[0] += m_area.y * into->linesize[0] + m_area.x;
    for (int plane = 1; plane <= 2; ++plane)
        m_target->data[plane] += m_area.y / 2 * into->linesize[plane] + m_area.x / 2;
    const int result = sws_scale_frame(m_context, m_target, grabbed);
    // Gives the extra reference back on success and failure alike; kept, it would make `into` look
    // shared and force a copy at the next frame.
    av_frame_unref(m_target);
    return result >= 0;
}

} // namespace quorvel
