#pragma once

#include <QImage>
#include <QRect>

#include <xcb/xcb.h>

#include <optional>

namespace quorvel {

// The whole root window read in one request: through a shared-memory segment when the server
// offers MIT-SHM, else as a plain GetImage reply. The picture owns its pixels (segment or
// reply), released when the last image sharing them goes.
namespace X11RootPicture {

// Nothing when the server refuses both ways or the root's pixel format is not 32 bits.
std::optional<QImage> read(xcb_connection_t* connection, const xcb_screen_t& screen, bool allowSharedMemory,
    bool* usedSharedMemory);

} // namespace X11RootPicture

} // namespace quorvel
