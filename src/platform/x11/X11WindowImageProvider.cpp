/*
 * Reads the picture of one window from the X server over a private connection that lives for a
 * single call. A capture checks that a compositor is running, climbs from the client to its frame
 * window, names the frame's off-screen pixmap and copies its pixels into an image. Each step needs
 * the one before it, and replies are awaited through one helper that gives up at a deadline. An
 * empty result means that no picture of the window could be had, while exceptions report a wrong
 * thread, no connection, a timeout or an unusable pixel layout.
 */
#include "platform/x11/X11WindowImageProvider.h"

#include "core/capture/WindowImageProviderError.h"
#include "platform/x11/X11Properties.h"
#include "platform/x11/XcbReply.h"

#include <QCoreApplication>
#include <QThread>

#include <xcb/composite.h>
#include <xcb/xcbext.h>

#include <poll.h>

#include <memory>

namespace quorvel {
namespace {

using Error = WindowImageProviderError;
using Clock = std::chrono::steady_clock;

// Closing the connection also makes the server release what was created on it, which covers the
// paths that leave by exception.
struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// The answer to `sequence`, waiting until `deadline` at most; nothing for an X error.
template <typename T>
XcbReply<T> boundedReply(xcb_connection_t* connection, unsigned sequence, Clock::time_point deadline)
{
    // Requests may still sit in xcb's output buffer. Without the flush the server might never see
    // them and the wait would run to the deadline.
    xcb_flush(connection);
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        // Asked before sleeping, because the reply may already be in xcb's own queue, where poll()
        // on the socket would not notice it. An X error also ends the wait, with a null reply.
        if (xcb_poll_for_reply(connection, sequence, &reply, &error)) {
            std::free(error);
            return XcbReply<T>(static_cast<T*>(reply));
        }
        if (xcb_connection_has_error(connection))
            return {};
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            throw Error(Error::Case::timedOut);
        // Waking proves nothing: an event, part of a reply or a signal can end the sleep early, so
        // the loop asks again and recomputes the time left.
        pollfd socket { xcb_get_file_descriptor(connection), POLLIN, 0 };
        ::poll(&socket, 1, int(left));
    }
}

xcb_atom_t compositorSelection(xcb_connection_t* connection, int screenNumber, Clock::time_point deadline)
{
    // The selection is named per screen, so screen 0 gives _NET_WM_CM_S0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
    const auto reply = boundedReply<xcb_intern_atom_reply_t>(connection,
        xcb_intern_atom(connection, 0, quint16(name.size()), name.constData()).sequence, deadline);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool compositorOwnsSelection(xcb_connection_t* connection, int screenNumber, Clock::time_point deadline)
{
    const xcb_atom_t selection = compositorSelection(connection, screenNumber, deadline);
    if (selection == XCB_ATOM_NONE)
        return false;
    const auto owner = boundedReply<xcb_get_selection_owner_reply_t>(
        connection, xcb_get_selection_owner(connection, selection).sequence, deadline);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

// The window manager's frame around a client: its ancestor just below the root.
std::optional<xcb_window_t> frameOf(
    xcb_connection_t* connection, xcb_window_t window, Clock::time_point deadline)
{
    // Each round moves up one parent: for client, decoration, frame and root, the third query
    // finds the root as parent and returns the frame. The limit of 16 keeps a window tree that
    // changes meanwhile from holding the loop.
    for (int depth = 0; depth < 16; ++depth) {
        const auto tree = boundedReply<xcb_query_tree_reply_t>(
            connection, xcb_query_tree(connection, window).sequence, deadline);
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            return window;
        window = tree->parent;
    }
    return std::nullopt;
}

} // namespace

bool X11WindowImageProvider::compositorRuns()
{
    int screenNumber = 0;
    const Connection connection(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get()))
        return false;
    // A timeout counts as no compositor here, so callers get a plain yes or no.
    try {
        return compositorOwnsSelection(connection.get(), screenNumber, Clock::now() + defaultWait);
    } catch (const Error&) {
        return false;
    }
}

std::optional<QImage> X11WindowImageProvider::capture(quint32 windowID) const
{
    // The waits below block the calling thread and would freeze the interface. Without an
    // application object there is no main thread to compare with, and the call goes on.
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread())
        throw Error(Error::Case::requiresBackgroundThread);
    int screenNumber = 0;
    const Connection connection(xcb_connect(nullptr, &screenNumber));
    xcb_connection_t* c = connection.get();
    if (xcb_connection_has_error(c))
        throw Error(Error::Case::contentUnavailable);
    // Set once and shared by the bounded waits below, so their time adds up against the same
    // limit.
    const Clock::time_point deadline = Clock::now() + m_wait;
    const xcb_query_extension_reply_t* composite = xcb_get_extension_data(c, &xcb_composite_id);
    if (!composite || !composite->present || !compositorOwnsSelection(c, screenNumber, deadline))
        return std::nullopt;
    const std::optional<xcb_window_t> frame = frameOf(c, windowID, deadline);
    if (!frame)
        return std::nullopt; // gone meanwhile: its rectangle is cropped instead
    const auto geometry
        = boundedReply<xcb_get_geometry_reply_t>(c, xcb_get_geometry(c, *frame).sequence, deadline);
    if (!geometry || geometry->width == 0 || geometry->height == 0)
        return std::nullopt;
    (void)boundedReply<xcb_composite_query_version_reply_t>(
        c, xcb_composite_query_version(c, 0, 4).sequence, deadline);
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    // Sent without waiting for its outcome. If the frame is no longer viewable the pixmap does not
    // come into being, and the image request after it fails and yields null.
    xcb_composite_name_window_pixmap(c, *frame, pixmap);
    // The named pixmap includes the X border, which the geometry leaves out: a width of 800 with a
    // border of 1 reads 802 pixels.
    const int width = geometry->width + 2 * geometry->border_width;
    const int height = geometry->height + 2 * geometry->border_width;
    // Released from its smart pointer, so each path below must free it by hand.
    xcb_get_image_reply_t* image = boundedReply<xcb_get_image_reply_t>(c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0, quint16(width), quint16(height), ~0u)
            .sequence,
        deadline)
                                       .release();
    xcb_free_pixmap(c, pixmap);
    xcb_flush(c);
    if (!image)
        return std::nullopt; // unmapped or destroyed between the steps
    // Requires four bytes per pixel, since the image below is built with rows of width * 4:
    // 802x602 needs 1,931,216 bytes.
    if (xcb_get_image_data_length(image) < width * height * 4) {
        std::free(image);
        throw Error(Error::Case::captureUnavailable);
    }
    // Only depth 32 carries alpha. At other depths the fourth byte has no defined meaning and must
    // be ignored, or the window could come out transparent.
    const QImage::Format format
        = image->depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    // Copied out: the reply is the connection's, and the connection closes now.
    QImage picture = QImage(xcb_get_image_data(image), width, height, width * 4, format).copy();
    std::free(image);
    return picture;
}

} // namespace quorvel
