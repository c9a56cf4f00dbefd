/*
 * Takes a picture of the whole root window, through memory shared with the X server when allowed
 * and possible, otherwise through a plain request over the connection. One segment is kept between
 * reads. An image made on it shows that memory without copying and keeps it alive, so the segment
 * is reused only after the image's last copy is gone. An idle timer, restarted by each shared
 * attempt, lets an unused segment go.
 */
#include "platform/x11/X11RootPicture.h"

#include "platform/x11/XcbReply.h"

#include <xcb/shm.h>

#include <atomic>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace quorvel {

// Memory attached here and in the server. Its owners are this class and the image showing it, and
// the last of them to let go unmaps it.
struct X11RootPicture::Segment {
    void* address = nullptr;
    size_t size = 0;
    xcb_shm_seg_t id = 0;
    // Atomic because an image's cleanup runs on whichever thread drops its last copy.
    std::atomic<bool> inUse = false;
    ~Segment() { ::shmdt(address); }
};

namespace {

const xcb_screen_t* screenOf(xcb_connection_t* connection, xcb_window_t root)
{
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it)) {
        if (it.data->root == root)
            return it.data;
    }
    return nullptr;
}

bool thirtyTwoBitsPerPixel(xcb_connection_t* connection, quint8 depth)
{
    xcb_format_iterator_t formats = xcb_setup_pixmap_formats_iterator(xcb_get_setup(connection));
    for (; formats.rem; xcb_format_next(&formats)) {
        // Depth is not storage size: depth 24 is usually stored in 32 bits. The readers count 4
        // bytes per pixel, so other layouts are turned down.
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel == 32;
    }
    return false;
}

QImage::Format formatOf(quint8 depth)
{
    // At depth 24 the fourth byte holds no alpha, and Format_RGB32 ignores it.
    return depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

} // namespace

X11RootPicture::X11RootPicture(xcb_connection_t* connection, xcb_window_t root)
    : m_connection(connection)
    , m_root(root)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleRelease);
    QObject::connect(&m_idle, &QTimer::timeout, [this] {
        if (m_segment && m_segment->inUse)
            m_idle.start(); // still shown: asked again later
        else
            releaseSegment();
    });
}

X11RootPicture::~X11RootPicture()
{
    releaseSegment();
}

void X11RootPicture::releaseSegment()
{
    if (!m_segment)
        return;
    // The server lets go of it now, we once its pictures are gone.
    xcb_shm_detach(m_connection, m_segment->id);
    xcb_flush(m_connection);
    m_segment.reset();
}

std::optional<QImage> X11RootPicture::read(bool allowSharedMemory)
{
    // Cleared first, so a read that fails or falls back does not report the previous one's way.
    m_usedSharedMemory = false;
    const xcb_screen_t* screen = m_connection ? screenOf(m_connection, m_root) : nullptr;
    if (!screen || !thirtyTwoBitsPerPixel(m_connection, screen->root_depth))
        return std::nullopt;
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    if (allowSharedMemory) {
        m_idle.start();
        if (std::optional<QImage> picture = readShared(width, height, screen->root_depth)) {
            m_usedSharedMemory = true;
            return picture;
        }
    }
    return readPlain(width, height, screen->root_depth);
}

std::shared_ptr<X11RootPicture::Segment> X11RootPicture::segmentFor(size_t size)
{
    // A segment still shown must not be reused: the server would write the new pixels under the
    // old picture.
    if (m_segment && !m_segment->inUse && m_segment->size == size)
        return m_segment;
    releaseSegment(); // still shown somewhere, or of another size
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection, &xcb_shm_id);
    if (!extension || !extension->present)
        return nullptr;
    const int shmID = ::shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (shmID < 0)
        return nullptr;
    auto segment = std::make_shared<Segment>();
    segment->address = ::shmat(shmID, nullptr, 0);
    if (segment->address == reinterpret_cast<void*>(-1)) {
        // shmat reports failure as -1, which the destructor must not take for a mapped address.
        segment->address = nullptr;
        ::shmctl(shmID, IPC_RMID, nullptr);
        return nullptr;
    }
    segment->size = size;
    segment->id = xcb_generate_id(m_connection);
    // The check waits for the server's answer, so its attach is settled before the segment is
    // marked for removal. A server that cannot reach this memory, such as one on another machine,
    // refuses here.
    const XcbReply<xcb_generic_error_t> refused(xcb_request_check(
        m_connection, xcb_shm_attach_checked(m_connection, segment->id, quint32(shmID), 0)));
    // Marked for removal at once: it goes when the server and we have both let it go.
    ::shmctl(shmID, IPC_RMID, nullptr);
    // The local pointer unmaps the memory on return, and m_segment stays empty, so the next read
    // tries again.
    if (refused)
        return nullptr;
    m_segment = segment;
    return segment;
}

std::optional<QImage> X11RootPicture::readShared(int width, int height, quint8 depth)
{
    // Widened before multiplying, so the product is not computed in int: 1920 x 1080 needs 8294400
    // bytes.
    const std::shared_ptr<Segment> segment = segmentFor(size_t(width) * size_t(height) * 4);
    if (!segment)
        return std::nullopt;
    const auto reply = xcbReply(xcb_shm_get_image_reply, m_connection,
        xcb_shm_get_image(m_connection, m_root, 0, 0, quint16(width), quint16(height), ~0u,
            XCB_IMAGE_FORMAT_Z_PIXMAP, segment->id, 0));
    // The segment stays attached and not in use, ready for the next read, while this one falls
    // back to the plain request.
    if (!reply)
        return std::nullopt;
    segment->inUse = true;
    // The cleanup receives only a raw pointer, so a shared pointer on the heap carries the
    // ownership. The pixels thus outlive both releaseSegment and this object.
    auto* holder = new std::shared_ptr<Segment>(segment);
    return QImage(
        static_cast<uchar*>(segment->address), width, height, width * 4, formatOf(depth),
        [](void* held) {
            auto* kept = static_cast<std::shared_ptr<Segment>*>(held);
            (*kept)->inUse = false;
            // Comes after the flag is cleared, since it may destroy the segment.
            delete kept;
        },
        holder);
}

std::optional<QImage> X11RootPicture::readPlain(int width, int height, quint8 depth)
{
    // Kept raw because the image takes it over and frees it with its last copy.
    xcb_get_image_reply_t* reply = xcb_get_image_reply(m_connection,
        xcb_get_image(
            m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, 0, 0, quint16(width), quint16(height), ~0u),
        nullptr);
    if (!reply)
        return std::nullopt;
    // With less data than the full picture, the image would read past the end of the reply.
    if (xcb_get_image_data_length(reply) < width * height * 4) {
        std::free(reply);
        return std::nullopt;
    }
    return QImage(xcb_get_image_data(reply), width, height, width * 4, formatOf(depth), std::free, reply);
}

} // namespace quorvel
