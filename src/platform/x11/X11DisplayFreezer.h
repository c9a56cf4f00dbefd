#pragma once

#include "core/capture/CaptureDisplaySnapshotSet.h"

#include <QString>

#include <xcb/xcb.h>

#include <memory>

namespace quorvel {

// Freezes every display at once: the screens are the X server's RandR 1.5 monitors in the
// toolkit's screen order, the root window is read in one MIT-SHM request (a plain GetImage
// where shared memory is refused), and each snapshot is a view on that one picture in device
// pixels. A display is named by its first RandR output, and its UUID is derived from the
// output's EDID, or from its name where there is none, so it is never empty.
class X11RootPicture;

class X11DisplayFreezer {
public:
    // The application's own connection.
    X11DisplayFreezer();
    X11DisplayFreezer(xcb_connection_t* connection, xcb_window_t root);
    ~X11DisplayFreezer();
    X11DisplayFreezer(const X11DisplayFreezer&) = delete;
    X11DisplayFreezer& operator=(const X11DisplayFreezer&) = delete;

    // Main thread; throws CaptureDisplaySnapshotError.
    CaptureDisplaySnapshotSet captureCurrentDisplays() const;

    // Whether the last freeze used shared memory (for the benchmarks).
    bool usedSharedMemory() const;
    // Off: every freeze takes the plain request, as on a server without MIT-SHM.
    void setSharedMemoryAllowed(bool allowed) { m_sharedMemoryAllowed = allowed; }

    // The UUID text of a display's identity bytes (EDID or output name).
    static QString stableUUID(const QByteArray& identity);

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    bool m_sharedMemoryAllowed = true;
    std::unique_ptr<X11RootPicture> m_rootPicture; // kept: it holds the shared segment
};

} // namespace quorvel
