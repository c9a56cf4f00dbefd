#pragma once

#include "platform/media/X11ScreenGrabber.h"

struct AVFrame;
struct SwsContext;

namespace quorvel {

// Scales grabbed frames to the movie's YUV 4:2:0 size. The grabbed part lands where it lies in
// the asked-for rectangle; the rest, past the screen's edge, stays black.
class ScreenFrameScaler {
public:
    ScreenFrameScaler(const X11ScreenGrabber::Area& requested, const X11ScreenGrabber::Area& visible,
        int outputWidth, int outputHeight);
    ~ScreenFrameScaler();
    ScreenFrameScaler(const ScreenFrameScaler&) = delete;
    ScreenFrameScaler& operator=(const ScreenFrameScaler&) = delete;

    // A new frame owned by the caller, or nothing when out of memory or the format is unknown.
    AVFrame* scale(const AVFrame* grabbed);

private:
    SwsContext* m_context = nullptr;
    X11ScreenGrabber::Area m_target;
    int m_outputWidth;
    int m_outputHeight;
    bool m_padded;
};

} // namespace quorvel
