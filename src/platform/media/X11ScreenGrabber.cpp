/*
 * Opens FFmpeg's x11grab input on the part of the asked-for rectangle that lies on the screen,
 * then hands out one decoded frame per read. Opening measures the screen, clips the rectangle,
 * starts the input and prepares a decoder for its stream. A read depends on the input, decoder and
 * packet that a successful open leaves behind.
 */
#include "platform/media/X11ScreenGrabber.h"

#include "platform/media/FfmpegError.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace quorvel {

namespace {

// Connects just long enough to read the size of the display's first screen. xcb_connect returns an
// object even when it fails, so the error is asked for separately and the disconnect is needed on
// both paths.
std::optional<X11ScreenGrabber::Area> screenArea(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    std::optional<X11ScreenGrabber::Area> area;
    if (!xcb_connection_has_error(connection)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        if (screen)
            area = X11ScreenGrabber::Area { 0, 0, screen->width_in_pixels, screen->height_in_pixels };
    }
    xcb_disconnect(connection);
    return area;
}

// Rectangles that do not meet give a width or height of 0, never a negative one.
X11ScreenGrabber::Area intersection(const X11ScreenGrabber::Area& a, const X11ScreenGrabber::Area& b)
{
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return { left, top, std::max(0, right - left), std::max(0, bottom - top) };
}

} // namespace

// Each of these calls accepts a null pointer, so a grabber that was never opened, or whose opening
// stopped halfway, is released the same way.
X11ScreenGrabber::~X11ScreenGrabber()
{
    av_packet_free(&m_packet);
    avcodec_free_context(&m_decoder);
    avformat_close_input(&m_input);
}

std::optional<QString> X11ScreenGrabber::open(const Area& area, int framesPerSecond, bool showsCursor)
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        avdevice_register_all();
        // Errors reach the user through our own texts; the encoder's statistics are noise.
        av_log_set_level(AV_LOG_ERROR);
    });

    const QByteArray display = qgetenv("DISPLAY");
    const auto screen = screenArea(display);
    if (!screen)
        return QStringLiteral("cannot open the X display");
    Area clipped = intersection(area, *screen);
    // x11grab wants an even size for its 4:2:0 consumers; drop a pixel rather than pass the edge.
    clipped.width -= clipped.width % 2;
    clipped.height -= clipped.height % 2;
    // Also catches an overlap one pixel wide or high, which the rounding above has turned into 0.
    if (clipped.width < 2 || clipped.height < 2)
        return QStringLiteral("the area lies outside the screen");
    // Moves from screen coordinates to those of the request: an area at x -100, 500 wide, is
    // clipped to x 0, 400 wide, and is visible from x 100.
    m_visible = { clipped.x - area.x, clipped.y - area.y, clipped.width, clipped.height };

    const AVInputFormat* grab = av_find_input_format("x11grab");
    if (!grab)
        return ffmpegErrorText(AVERROR_DEMUXER_NOT_FOUND);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "video_size",
        QByteArray::number(clipped.width).append('x').append(QByteArray::number(clipped.height)).constData(),
        0);
    av_dict_set_int(&options, "framerate", framesPerSecond, 0);
    av_dict_set_int(&options, "draw_mouse", showsCursor ? 1 : 0, 0);
    // x11grab takes the corner from the end of the display name: display :0 with a corner at 100,
    // 50 becomes :0+100,50.
    const QByteArray url
        = display + '+' + QByteArray::number(clipped.x) + ',' + QByteArray::number(clipped.y);
    int result = avformat_open_input(&m_input, url.constData(), grab, &options);
    // The open call leaves the options it did not use in the dictionary, so it is freed whether or
    // not the input opened.
    av_dict_free(&options);
    if (result < 0)
        return ffmpegErrorText(result);
    if ((result = avformat_find_stream_info(m_input, nullptr)) < 0)
        return ffmpegErrorText(result);

    const AVCodecParameters* parameters = m_input->streams[0]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec)
        return ffmpegErrorText(AVERROR_DECODER_NOT_FOUND);
    m_decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(m_decoder, parameters);
    if ((result = avcodec_open2(m_decoder, codec, nullptr)) < 0)
        return ffmpegErrorText(result);
    m_packet = av_packet_alloc();
    return std::nullopt;
}

AVFrame* X11ScreenGrabber::read(QString& error)
{
    int result = av_read_frame(m_input, m_packet);
    if (result >= 0) {
        result = avcodec_send_packet(m_decoder, m_packet);
        // The packet is reused by every read. The decoder keeps its own reference to what it
        // needs, so this one is dropped even when sending failed.
        av_packet_unref(m_packet);
    }
    AVFrame* frame = av_frame_alloc();
    // Each packet is expected to yield its frame at once; a decoder that asks for more input is
    // reported as an error like any other.
    if (result >= 0)
        result = avcodec_receive_frame(m_decoder, frame);
    if (result < 0) {
        av_frame_free(&frame);
        error = ffmpegErrorText(result);
        return nullptr;
    }
    return frame;
}

} // namespace quorvel
