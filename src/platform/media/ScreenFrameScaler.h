#pragma once

#include "platform/media/X11ScreenGrabber.h"

struct AVFrame;
struct SwsContext;

namespace quorvel {

// Converts grabbed frames to the movie's YUV 4:2:0 size, on as many threads as the machine has
// (a 4K frame is too much for one core at 30 fps). The grabbed part lands where it lies in the
// asked-for rectangle; the rest, past the screen's edge, stays black.
class ScreenFrameScaler {
public:
    ScreenFrameScaler(const X11ScreenGrabber::Area& requested, const X11ScreenGrabber::Area& visible,
        int outputWidth, int outputHeight);
    ~ScreenFrameScaler();
    ScreenFrameScaler(const ScreenFrameScaler&) = delete;
    ScreenFrameScaler& operator=(const ScreenFrameScaler&) = delete;

    // Converts into `into`, which gets the movie's size and format on first use and is reused after
    // (its black border is painted once); false when out of memory or the format is unknown.
    bool scale(const AVFrame* grabbed, AVFrame* into);

private:
    bool prepare(const AVFrame* grabbed);
    bool allocate(AVFrame* into) const;

    SwsContext* m_context = nullptr;
    // The part of the output the grabbed picture goes to, as a frame over the output's buffer.
    AVFrame* m_target;
    X11ScreenGrabber::Area m_area;
    int m_outputWidth;
    int m_outputHeight;
    bool m_padded;
};

} // namespace quorvel
