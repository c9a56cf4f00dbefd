#include "platform/x11/X11RootPicture.h"

#include "platform/x11/XcbReply.h"

#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace quorvel {
namespace {

bool thirtyTwoBitsPerPixel(xcb_connection_t* connection, quint8 depth)
{
    xcb_format_iterator_t formats = xcb_setup_pixmap_formats_iterator(xcb_get_setup(connection));
    for (; formats.rem; xcb_format_next(&formats)) {
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel == 32;
    }
    return false;
}

QImage::Format formatOf(quint8 depth) { return depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32; }

void detachSegment(void* address) { ::shmdt(address); }

std::optional<QImage> readShared(xcb_connection_t* connection, const xcb_screen_t& screen)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present)
        return std::nullopt;
    const auto version = xcbReply(xcb_shm_query_version_reply, connection, xcb_shm_query_version(connection));
    if (!version)
        return std::nullopt;
    const int width = screen.width_in_pixels;
    const int height = screen.height_in_pixels;
    const size_t size = size_t(width) * size_t(height) * 4;
    const int id = ::shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0)
        return std::nullopt;
    void* address = ::shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        ::shmctl(id, IPC_RMID, nullptr);
        return std::nullopt;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    const XcbReply<xcb_generic_error_t> attachError(
        xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, quint32(id), 0)));
    // Marked for removal at once: it goes when the server and we have both let it go.
    ::shmctl(id, IPC_RMID, nullptr);
    if (attachError) {
        ::shmdt(address);
        return std::nullopt;
    }
    const auto reply = xcbReply(xcb_shm_get_image_reply, connection,
        xcb_shm_get_image(connection, screen.root, 0, 0, quint16(width), quint16(height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
            segment, 0));
    xcb_shm_detach(connection, segment);
    xcb_flush(connection);
    if (!reply) {
        ::shmdt(address);
        return std::nullopt;
    }
    return QImage(static_cast<uchar*>(address), width, height, width * 4, formatOf(screen.root_depth), detachSegment, address);
}

std::optional<QImage> readPlain(xcb_connection_t* connection, const xcb_screen_t& screen)
{
    const int width = screen.width_in_pixels;
    const int height = screen.height_in_pixels;
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen.root, 0, 0, quint16(width), quint16(height), ~0u), nullptr);
    if (!reply)
        return std::nullopt;
    if (xcb_get_image_data_length(reply) < width * height * 4) {
        std::free(reply);
        return std::nullopt;
    }
    return QImage(xcb_get_image_data(reply), width, height, width * 4, formatOf(screen.root_depth), std::free, reply);
}

} // namespace

std::optional<QImage> X11RootPicture::read(
    xcb_connection_t* connection, const xcb_screen_t& screen, bool allowSharedMemory, bool* usedSharedMemory)
{
    *usedSharedMemory = false;
    if (!thirtyTwoBitsPerPixel(connection, screen.root_depth))
        return std::nullopt;
    if (allowSharedMemory) {
        if (std::optional<QImage> picture = readShared(connection, screen)) {
            *usedSharedMemory = true;
            return picture;
        }
    }
    return readPlain(connection, screen);
}

} // namespace quorvel
