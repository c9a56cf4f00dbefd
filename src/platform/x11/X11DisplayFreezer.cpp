/*
 * Freezes all displays by reading the X root window and cutting one piece out of it for each
 * toolkit screen. captureCurrentDisplays() lists the RandR monitors, pairs every QScreen with one
 * of them, and only then reads the pixels. Monitors supply the pixel rectangle and the identity,
 * while the toolkit's geometry supplies the position in the application's own coordinates. A step
 * that fails throws CaptureDisplaySnapshotError, so the caller gets a complete set or none.
 */
#include "platform/x11/X11DisplayFreezer.h"

#include "core/capture/CaptureDisplaySnapshotError.h"
#include "core/capture/CaptureScreenList.h"
#include "core/capture/PngEncoding.h"
#include "core/capture/ScreenCoordinateConverter.h"
#include "core/windows/DisplayPixels.h"
#include "platform/x11/X11Properties.h"
#include "platform/x11/X11RootPicture.h"
#include "platform/x11/XcbReply.h"

#include <QGuiApplication>
#include <QScreen>
#include <QUuid>

#include <xcb/randr.h>

namespace quorvel {
namespace {

using Error = CaptureDisplaySnapshotError;

// One RandR 1.5 monitor with what names it.
struct Monitor {
    // Compared with QScreen::name() to pair a toolkit screen with this monitor.
    QString name;
    QRect geometry; // device pixels on the root
    // The id of the monitor's first RandR output, or the atom of its name when it has no output.
    quint32 directDisplayID = 0;
    QByteArray identity; // EDID, else the output's name
};

QString atomName(xcb_connection_t* connection, xcb_atom_t atom)
{
    const auto reply = xcbReply(xcb_get_atom_name_reply, connection, xcb_get_atom_name(connection, atom));
    if (!reply)
        return {};
    return QString::fromLatin1(
        xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

// Prefers the EDID, which describes the display itself, over the output name, which describes the
// connector it is plugged into. An empty result tells monitors() to fall back to the monitor's own
// name.
QByteArray outputIdentity(xcb_connection_t* connection, xcb_randr_output_t output, xcb_atom_t edidAtom)
{
    if (edidAtom != XCB_ATOM_NONE) {
        // The offset and length count units of four bytes, so up to 1024 bytes of EDID are read.
        const auto edid = xcbReply(xcb_randr_get_output_property_reply, connection,
            xcb_randr_get_output_property(connection, output, edidAtom, XCB_ATOM_ANY, 0, 256, 0, 0));
        if (edid && xcb_randr_get_output_property_data_length(edid.get()) > 0)
            return QByteArray(reinterpret_cast<const char*>(xcb_randr_get_output_property_data(edid.get())),
                xcb_randr_get_output_property_data_length(edid.get()));
    }
    const auto info = xcbReply(xcb_randr_get_output_info_reply, connection,
        xcb_randr_get_output_info(connection, output, XCB_CURRENT_TIME));
    if (!info)
        return {};
    return QByteArray(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
        xcb_randr_get_output_info_name_length(info.get()));
}

// Throws displayUnavailable without RandR 1.5.
QList<Monitor> monitors(xcb_connection_t* connection, xcb_window_t root)
{
    // Presence is checked before the version request because xcb shuts down a connection on which
    // a request for an absent extension is made.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_randr_id);
    const auto version = extension && extension->present
        ? xcbReply(xcb_randr_query_version_reply, connection, xcb_randr_query_version(connection, 1, 5))
        : XcbReply<xcb_randr_query_version_reply_t>();
    // Monitor requests came with RandR 1.5, so 1.4 is refused while 1.5, 1.6 and 2.0 pass. A
    // missing extension leaves the version empty and ends here too.
    if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 5))
        throw Error(Error::Case::displayUnavailable);
    // The last argument asks for active monitors only.
    const auto reply
        = xcbReply(xcb_randr_get_monitors_reply, connection, xcb_randr_get_monitors(connection, root, 1));
    if (!reply)
        throw Error(Error::Case::displayUnavailable);
    const X11Properties properties(connection, root);
    const xcb_atom_t edidAtom = properties.atom("EDID");
    QList<Monitor> found;
    for (xcb_randr_monitor_info_iterator_t it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* info = it.data;
        Monitor monitor;
        monitor.name = atomName(connection, info->name);
        monitor.geometry = QRect(info->x, info->y, info->width, info->height);
        const int outputCount = xcb_randr_monitor_info_outputs_length(info);
        if (outputCount > 0) {
            // A monitor can span several outputs; the first one stands for all of them in the id
            // and the identity.
            const xcb_randr_output_t output = xcb_randr_monitor_info_outputs(info)[0];
            monitor.directDisplayID = output;
            monitor.identity = outputIdentity(connection, output, edidAtom);
        } else {
            // A monitor set up by hand without an output is named by its own name.
            monitor.directDisplayID = info->name;
        }
        if (monitor.identity.isEmpty())
            monitor.identity = monitor.name.toUtf8();
        found.append(monitor);
    }
    return found;
}

// The toolkit's screen is the monitor of its name, else the one at its place.
const Monitor* monitorOf(const QScreen& screen, const QList<Monitor>& all)
{
    // The result points into the list passed in, so that list must outlive it and stay unchanged.
    // Names are tried across the whole list before places are, so a match by name wins over a
    // match by geometry.
    for (const Monitor& monitor : all) {
        if (monitor.name == screen.name())
            return &monitor;
    }
    // RandR reports device pixels, so the toolkit's scaled geometry has to be converted before the
    // two can be compared for equality.
    const QRect native = DisplayPixels { screen.geometry(), screen.devicePixelRatio() }.devicePixels();
    for (const Monitor& monitor : all) {
        if (monitor.geometry == native)
            return &monitor;
    }
    return nullptr;
}

} // namespace

// Works on the application's own connection. Without an X11 application the connection is not set
// here, and captureCurrentDisplays() tests it before its first request.
X11DisplayFreezer::X11DisplayFreezer()
{
    if (const std::optional<X11Properties> application = X11Properties::ofApplication()) {
        m_connection = application->connection();
        m_root = application->root();
    }
    m_rootPicture = std::make_unique<X11RootPicture>(m_connection, m_root);
}

X11DisplayFreezer::X11DisplayFreezer(xcb_connection_t* connection, xcb_window_t root)
    : m_connection(connection)
    , m_root(root)
    , m_rootPicture(std::make_unique<X11RootPicture>(connection, root))
{
}

X11DisplayFreezer::~X11DisplayFreezer() = default;

bool X11DisplayFreezer::usedSharedMemory() const
{
    return m_rootPicture->usedSharedMemory();
}

QString X11DisplayFreezer::stableUUID(const QByteArray& identity)
{
    // Our own namespace: the same display gives the same text on every machine and launch.
    static const QUuid displayNamespace(QStringLiteral("{6f1d3c2a-5b7e-4c81-9a0d-2e4f8b7c9d13}"));
    // A version 5 UUID is a hash of namespace and identity, so equal bytes give equal text.
    // Changing the namespace would change the id of every display already known by it.
    return QUuid::createUuidV5(displayNamespace, identity).toString(QUuid::WithoutBraces).toUpper();
}

CaptureDisplaySnapshotSet X11DisplayFreezer::captureCurrentDisplays() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        throw Error(Error::Case::noScreens);
    // Tested after the screen list, so an application without screens reports noScreens even when
    // it has no X connection.
    if (!m_connection)
        throw Error(Error::Case::displayUnavailable);
    const QList<Monitor> all = monitors(m_connection, m_root);
    // These pointers refer into the list above, which is constant and lives until the function
    // ends. The position in this list is the position in screens, and the loops below rely on
    // that.
    QList<const Monitor*> matched;
    for (const QScreen* screen : screens) {
        const Monitor* monitor = monitorOf(*screen, all);
        // One screen without a monitor fails the whole capture, before any pixels are read.
        if (!monitor)
            throw Error(Error::Case::displayUnavailable);
        matched.append(monitor);
    }
    // One read serves all displays, so their pieces come from the same picture.
    const std::optional<QImage> root = m_rootPicture->read(m_sharedMemoryAllowed);
    if (!root)
        throw Error(Error::Case::screenCaptureUnavailable);

    QList<QRectF> geometries;
    CaptureScreenList list;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        geometries.append(QRectF(screens.at(i)->geometry()));
        // The main index stays unset if the primary screen is not in the list.
        if (screens.at(i) == primary)
            list.main = i;
    }
    list.screens.resize(screens.size());
    // Without a main screen the conversion is based on the first one, which exists because an
    // empty list was refused at the start.
    const ScreenCoordinateConverter converter
        = ScreenCoordinateConverter::forScreens(geometries, list.main.value_or(0));
    CaptureDisplaySnapshotSet set;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        // A monitor reaching past the root (a screen unplugged mid-freeze) keeps only what is there.
        const QRect pixels = matched.at(i)->geometry.intersected(root->rect());
        // On a root 1920 pixels wide, a monitor at x 1000 with a width of 1920 keeps 920 columns,
        // while one starting at x 1920 has nothing left and fails the capture.
        if (pixels.isEmpty())
            throw Error(Error::Case::screenCaptureUnavailable);
        // The position comes from the toolkit's geometry and the image from the monitor's device
        // pixels, so on a scaled screen the two differ in size.
        set.snapshots.append(
            { list.displayNumber(i), converter.toCore(geometries.at(i)), PngEncoding::view(*root, pixels),
                stableUUID(matched.at(i)->identity), matched.at(i)->directDisplayID });
    }
    return set;
}

} // namespace quorvel
