#pragma once

#include <QtGlobal>

namespace quorvel {

// The window system stamps every input event with its own millisecond clock (32 bits, wrapping
// after 49.7 days). Gestures are timed by those stamps, not by when the application got round
// to reading the events: after a stall, a long hold stays long and a quick tap stays quick.
// Turns the stamps of one stream, in arrival order, into seconds on one rising scale.
class EventTimeline {
public:
    double seconds(quint32 serverMilliseconds);
    // The latest stamp seen, in the same seconds; 0 before the first.
    double latest() const { return double(m_latestUnwrapped) / 1000.0; }

private:
    bool m_started = false;
    quint32 m_latestStamp = 0;
    qint64 m_latestUnwrapped = 0;
};

} // namespace quorvel
