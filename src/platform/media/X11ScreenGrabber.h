#pragma once

#include <QString>

#include <optional>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace quorvel {

// Grabs a rectangle of the X screen (MIT-SHM through libavdevice's x11grab) at a steady rate.
// A rectangle past the screen's edge is clipped to the screen; `visible` says where the clipped
// part lies inside the asked-for rectangle, so the rest can be padded black. One thread.
class X11ScreenGrabber {
public:
    struct Area {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    X11ScreenGrabber() = default;
    ~X11ScreenGrabber();
    X11ScreenGrabber(const X11ScreenGrabber&) = delete;
    X11ScreenGrabber& operator=(const X11ScreenGrabber&) = delete;

    std::optional<QString> open(const Area& area, int framesPerSecond, bool showsCursor);
    // The clipped part, relative to the asked-for rectangle.
    const Area& visible() const { return m_visible; }
    // The next frame (waits for it), owned by the caller; nothing with `error` set on failure.
    AVFrame* read(QString& error);

private:
    AVFormatContext* m_input = nullptr;
    AVCodecContext* m_decoder = nullptr;
    AVPacket* m_packet = nullptr;
    Area m_visible;
};

} // namespace quorvel
