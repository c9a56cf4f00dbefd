#pragma once

#include <QImage>
#include <QTimer>

#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel {

// The whole root window read in one request: into a shared-memory segment when the server
// offers MIT-SHM, else as a plain GetImage reply. Pictures own their pixels. The segment stays
// attached between reads and is filled again once every picture of the last read is gone, so a
// read soon after another costs neither a new attachment nor fresh pages; after
// `idleRelease` without a read it is let go, so an idle process holds no screen-sized memory.
// Main thread.
class X11RootPicture {
public:
    static constexpr std::chrono::seconds idleRelease { 30 };

    X11RootPicture(xcb_connection_t* connection, xcb_window_t root);
    ~X11RootPicture();
    X11RootPicture(const X11RootPicture&) = delete;
    X11RootPicture& operator=(const X11RootPicture&) = delete;

    // Nothing when the server refuses both ways or the root's pixels are not 32 bits wide.
    std::optional<QImage> read(bool allowSharedMemory);
    bool usedSharedMemory() const { return m_usedSharedMemory; }

private:
    struct Segment;
    std::optional<QImage> readShared(int width, int height, quint8 depth);
    std::optional<QImage> readPlain(int width, int height, quint8 depth);
    std::shared_ptr<Segment> segmentFor(size_t size);
    void releaseSegment();

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    std::shared_ptr<Segment> m_segment;
    bool m_usedSharedMemory = false;
    QTimer m_idle;
};

} // namespace quorvel
