#pragma once

#include <QString>

namespace quorvel {

// What the grabber records: a rectangle of the screen in device pixels (it may reach past the
// screen's edge; what lies outside is black), scaled to the output size.
struct ScreenRecorderRequest {
    QString folder;
    QString fileName;
    int sourceX = 0;
    int sourceY = 0;
    int sourceWidth = 2;
    int sourceHeight = 2;
    int outputWidth = 2;
    int outputHeight = 2;
    int framesPerSecond = 30;
    // Bits per second; 0 asks for constant quality instead.
    int bitRate = 0;
    bool showsCursor = true;
    // The default sink's monitor, and the default source; the microphone only with its setting on.
    bool capturesSystemAudio = false;
    bool capturesMicrophone = false;
};

} // namespace quorvel
