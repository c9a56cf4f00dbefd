/*
 * Lists this user's X11 clients as applications, reads their icons and asks their windows to
 * close, over a connection of its own. clients() walks the window manager's list and identify()
 * gives each window the bundle path by which windows are grouped and matched; candidates,
 * windowIcon and requestNormalQuit all start from such a fresh walk. These three take the mutex,
 * which also covers the atom cache, while the private helpers expect it to be held already. The
 * mutex is not recursive, so the three must not call one another.
 */
#include "platform/x11/X11RunningApplications.h"

#include "core/appmemory/ApplicationMemoryAggregator.h"
#include "core/appmemory/LinuxProcessTable.h"
#include "core/appmemory/MemoryManagementQuitPolicy.h"
#include "platform/x11/X11DesktopEntryResolver.h"
#include "platform/x11/X11Properties.h"
#include "platform/x11/XcbReply.h"

#include <QFile>
#include <QFileInfo>

#include <xcb/xcb.h>

#undef signals
#include <gio/gdesktopappinfo.h>
// Restores Qt's macro, removed above because GIO's headers use the word as an identifier.
#define signals Q_SIGNALS

#include <algorithm>
#include <unistd.h>

namespace quorvel {

namespace {

// The real user of a process, read from the kernel's table.
std::optional<uint> processOwner(qint32 pid)
{
    // The file disappears with its process, so a failed open means there is no owner. An empty
    // optional differs from every user id, and clients() therefore skips such a window.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    return LinuxProcessTable::parseRealUser(status.readAll());
}

std::unique_ptr<GDesktopAppInfo, decltype(&g_object_unref)> entryAt(const QString& bundlePath)
{
    // Bundle paths made from a window class start with a prefix and not with a slash, so they give
    // null here without touching the disk. The deleter isn't run for null.
    GDesktopAppInfo* info = bundlePath.startsWith(u'/')
        ? g_desktop_app_info_new_from_filename(QFile::encodeName(bundlePath).constData())
        : nullptr;
    return { info, &g_object_unref };
}

bool isProtected(const QString& identifier, const QString& executable)
{
    const QSet<QString>& names = MemoryManagementQuitPolicy::protectedBundleIdentifiers();
    // Either name is enough: the identifier taken from the entry or window, or the bare file name
    // of the program that runs.
    return names.contains(identifier) || names.contains(QFileInfo(executable).fileName());
}

} // namespace

X11RunningApplications::X11RunningApplications()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (!connection || xcb_connection_has_error(connection)) {
        // A connection in error still has to be disconnected to free it.
        if (connection)
            xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // DISPLAY may name a screen other than the first: for ":0.1" screenNumber is 1 and the
    // iterator moves on once.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return;
    }
    // Set only once a screen is found, so a connection that isn't null implies a valid root; the
    // other methods and isAvailable() rely on that.
    m_connection = connection;
    m_root = screens.data->root;
}

X11RunningApplications::~X11RunningApplications()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

quint32 X11RunningApplications::atom(const char* name)
{
    const QByteArray key(name);
    // Each new name costs a round trip to the server, and clients() asks for the same few names
    // for every window, so the answers are kept for the life of the connection.
    if (const auto cached = m_atoms.constFind(key); cached != m_atoms.constEnd())
        return *cached;
    const auto reply = xcbReply(
        xcb_intern_atom_reply, m_connection, xcb_intern_atom(m_connection, 0, quint16(key.size()), name));
    const quint32 value = reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    m_atoms.insert(key, value);
    return value;
}

QList<X11RunningApplications::Client> X11RunningApplications::clients()
{
    QList<Client> result;
    if (!m_connection)
        return result;
    // The length is counted in units of four bytes: 4096 below reads up to 4096 window ids, and 1
    // reads a single process id.
    auto property = [this](quint32 window, quint32 name, quint32 type, quint32 longs) {
        return xcbReply(xcb_get_property_reply, m_connection,
            xcb_get_property(m_connection, 0, window, name, type, 0, longs));
    };
    auto list = property(m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 4096);
    if (!list || list->format != 32)
        return result;
    const auto* windows = static_cast<const quint32*>(xcb_get_property_value(list.get()));
    // The length is in bytes, so 12 bytes are three windows.
    const int count = xcb_get_property_value_length(list.get()) / 4;
    const uint user = uint(::getuid());
    // One resolver serves the whole walk, so the installed entries are gathered once and not per
    // window.
    const X11DesktopEntryResolver resolver(X11DesktopEntryResolver::Entries::installed());
    for (int i = 0; i < count; ++i) {
        Client client;
        client.window = windows[i];
        auto pid = property(client.window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 1);
        // The value is read only after its format and length are checked; a client that doesn't
        // state its process id can't be tied to a user and is left out.
        if (!pid || pid->format != 32 || xcb_get_property_value_length(pid.get()) < 4)
            continue;
        // The property is whatever the client wrote. 4294967295 becomes -1 here, and the test for
        // ids up to 1 drops it along with 0 and 1.
        client.pid = qint32(*static_cast<const quint32*>(xcb_get_property_value(pid.get())));
        // Another user's client, or one whose process is gone, is none of ours to list.
        if (client.pid <= 1 || processOwner(client.pid) != user)
            continue;
        // Our own windows are no application to list or quit.
        if (client.pid == qint32(::getpid()))
            continue;
        client.executable = LinuxProcessTable::live().executablePath(client.pid).value_or(QString());
        if (client.executable.isEmpty())
            continue;

        // Clients that turn out not to be regular stay in the list with the flag cleared, so they
        // still count when an application's windows are asked to close.
        client.isRegular = true;
        if (auto types = property(client.window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32);
            types && types->format == 32) {
            const auto* values = static_cast<const quint32*>(xcb_get_property_value(types.get()));
            const int n = xcb_get_property_value_length(types.get()) / 4;
            // The first type the client names is the one it means; none means normal.
            if (n > 0)
                client.isRegular = values[0] == atom("_NET_WM_WINDOW_TYPE_NORMAL");
        }
        if (auto states = property(client.window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32);
            states && states->format == 32) {
            const auto* values = static_cast<const quint32*>(xcb_get_property_value(states.get()));
            const int n = xcb_get_property_value_length(states.get()) / 4;
            // Overrides the type: a normal window that asks to stay off the taskbar is not
            // regular.
            if (std::find(values, values + n, atom("_NET_WM_STATE_SKIP_TASKBAR")) != values + n)
                client.isRegular = false;
        }
        identify(client, resolver);
        result.append(client);
    }
    return result;
}

void X11RunningApplications::identify(Client& client, const X11DesktopEntryResolver& resolver)
{
    const X11DesktopEntryResolver::WindowFacts facts
        = X11DesktopEntryResolver::factsOf(X11Properties(m_connection, m_root), client.window);
    // The fallback name for a window that has neither a desktop entry nor a class.
    const QString executableName = QFileInfo(client.executable).fileName();
    if (const QString id = resolver.desktopIdOf(facts); !id.isEmpty()) {
        std::unique_ptr<GDesktopAppInfo, decltype(&g_object_unref)> info(
            g_desktop_app_info_new(id.toUtf8().constData()), &g_object_unref);
        // An id whose entry can't be loaded, or has no file behind it, falls through to naming by
        // window class.
        if (info && g_desktop_app_info_get_filename(info.get())) {
            client.bundlePath = QFile::decodeName(g_desktop_app_info_get_filename(info.get()));
            client.name = QString::fromUtf8(g_app_info_get_display_name(G_APP_INFO(info.get())));
            // Cuts the eight characters of the suffix: "org.example.Editor.desktop" becomes
            // "org.example.Editor".
            client.identifier = id.chopped(QStringLiteral(".desktop").size());
            return;
        }
    }
    // No entry: the window's class names the application, with its instance name where that
    // differs (an interpreter's toolkit gives all its programs one class, "Tk", and each its own
    // instance name).
    const QString className = facts.wmClass.value(0);
    // Without an instance name the class stands in for it, so the two compare equal and no suffix
    // is added.
    const QString instanceName = facts.wmClass.value(1, className);
    const bool instanceTells = instanceName.compare(className, Qt::CaseInsensitive) != 0;
    // Class "Tk" with instance "notes" gives "x11-class:tk/notes", shown as "Tk (notes)" with the
    // identifier "notes". Class "Foo" with instance "foo" gives just "x11-class:foo", shown as
    // "Foo". With no class the path stays empty.
    client.bundlePath = className.isEmpty() ? QString()
                                            : windowClassPrefix + className.toLower()
            + (instanceTells ? u'/' + instanceName.toLower() : QString());
    client.name = className.isEmpty() ? executableName
        : instanceTells               ? QStringLiteral("%1 (%2)").arg(className, instanceName)
                                      : className;
    client.identifier = instanceName.isEmpty() ? executableName : instanceName.toLower();
}

QList<ApplicationMemoryCandidate> X11RunningApplications::candidates()
{
    const std::lock_guard lock(m_mutex);
    QList<ApplicationMemoryCandidate> result;
    // Gives one candidate per window, each with one process id; two windows of one application
    // appear as two candidates with the same bundle path. A client with an empty path can't be
    // addressed later and is left out.
    for (const Client& client : clients()) {
        if (!client.bundlePath.isEmpty())
            result.append(
                { client.name, client.identifier, client.bundlePath, client.isRegular, { client.pid } });
    }
    return result;
}

QImage X11RunningApplications::windowIcon(const QString& bundlePath)
{
    const std::lock_guard lock(m_mutex);
    if (!m_connection)
        return {};
    // Windows are tried in list order, and the first one with a readable icon decides; one without
    // moves on to the next.
    for (const Client& client : clients()) {
        if (client.bundlePath != bundlePath)
            continue;
        const auto reply = xcbReply(xcb_get_property_reply, m_connection,
            xcb_get_property(
                m_connection, 0, client.window, atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 0, 1 << 20));
        if (!reply || reply->format != 32)
            continue;
        const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        const qsizetype count = xcb_get_property_value_length(reply.get()) / 4;
        // Width, height, then width × height ARGB pixels, for each size the window offers.
        QImage best;
        // A 16 × 16 icon takes 2 + 256 values, so the next one starts 258 further on.
        for (qsizetype at = 0; at + 2 <= count;) {
            const quint32 width = values[at];
            const quint32 height = values[at + 1];
            // Sizes come from the client and are checked before any pixel is read. A zero,
            // oversized or truncated image ends the scan, since the start of the next can't be
            // trusted, but an earlier good one is kept.
            if (width == 0 || height == 0 || width > 1024 || height > 1024
                || at + 2 + qsizetype(width) * height > count)
                break;
            // Grows towards 64 pixels and otherwise shrinks towards it: widths 16, 48 and 128 give
            // 48, while 256 and 128 give 128.
            const bool better = best.isNull() || (width <= 64 && int(width) > best.width())
                || (best.width() > 64 && int(width) < best.width());
            if (better) {
                QImage image(int(width), int(height), QImage::Format_ARGB32);
                for (quint32 y = 0; y < height; ++y)
                    for (quint32 x = 0; x < width; ++x)
                        image.setPixel(int(x), int(y), values[at + 2 + y * width + x]);
                best = image;
            }
            at += 2 + qsizetype(width) * height;
        }
        if (!best.isNull())
            return best;
    }
    return {};
}

QString X11RunningApplications::iconNameOf(const QString& bundlePath)
{
    const auto info = entryAt(bundlePath);
    // The icon belongs to info and is not released here; info has to outlive its use.
    GIcon* icon = info ? g_app_info_get_icon(G_APP_INFO(info.get())) : nullptr;
    if (!icon)
        return {};
    gchar* text = g_icon_to_string(icon);
    // Copies the text, which the caller of g_icon_to_string owns and has to free.
    const QString name = QString::fromUtf8(text);
    g_free(text);
    return name;
}

void X11RunningApplications::askToClose(quint32 window)
{
    // Zeroed so that the data items not set below go out as 0.
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    const quint32 supportCheck = atom("_NET_SUPPORTING_WM_CHECK");
    // A failed request gives no reply: then there is no window manager to ask either.
    const auto supporter = supportCheck == XCB_ATOM_NONE
        ? nullptr
        : xcbReply(xcb_get_property_reply, m_connection,
            xcb_get_property(m_connection, 0, m_root, supportCheck, XCB_ATOM_WINDOW, 0, 1));
    // The property's presence on the root is taken as the sign of a running window manager.
    const bool managed = supporter && supporter->value_len > 0;
    if (managed) {
        // Through the window manager, as its close button does (source: a pager or task list).
        event.window = window;
        event.type = atom("_NET_CLOSE_WINDOW");
        event.data.data32[0] = XCB_CURRENT_TIME;
        event.data.data32[1] = 2;
        // The event goes to the root with the substructure masks because that is where a window
        // manager listens; event.window names the window meant.
        xcb_send_event(m_connection, 0, m_root,
            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
            reinterpret_cast<const char*>(&event));
    } else {
        // Without a window manager, the window's own delete protocol.
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(
            m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
}

ApplicationQuitRequestOutcome X11RunningApplications::requestNormalQuit(
    const QString& bundlePath, const QString& selfBundlePath)
{
    const std::lock_guard lock(m_mutex);
    // Both paths are normalized the same way before they are compared, so another spelling of our
    // own path is still recognised and refused.
    const QString path = ApplicationMemoryAggregator::normalizedBundlePath(bundlePath);
    if (!m_connection || path.isEmpty()
        || path == ApplicationMemoryAggregator::normalizedBundlePath(selfBundlePath))
        return ApplicationQuitRequestOutcome::rejected();
    // The windows as they are now, not as the row was sampled: a window gone or taken over by
    // another application since is not asked.
    QList<Client> matching;
    for (const Client& client : clients()) {
        if (client.bundlePath == path)
            matching.append(client);
    }
    if (matching.isEmpty())
        return ApplicationQuitRequestOutcome::rejected();
    // All windows are checked before the first is asked, so a protected one refuses the whole
    // request and none is closed halfway.
    for (const Client& client : matching) {
        if (isProtected(client.identifier, client.executable))
            return ApplicationQuitRequestOutcome::rejected();
    }

    ApplicationQuitRequestOutcome outcome;
    for (const Client& client : matching) {
        askToClose(client.window);
        // Several windows may share a process. Two windows of 4120 and one of 377 end up, after
        // the sort, as 377 and 4120.
        if (!outcome.processIdentifiers.contains(client.pid))
            outcome.processIdentifiers.append(client.pid);
    }
    // The close messages may still sit in the output buffer until this flush. Accepted means they
    // were written to the connection, not that any window has closed.
    outcome.accepted = xcb_flush(m_connection) > 0 && !xcb_connection_has_error(m_connection);
    std::sort(outcome.processIdentifiers.begin(), outcome.processIdentifiers.end());
    return outcome;
}

ApplicationMemoryReaders X11RunningApplications::liveReaders(
    std::shared_ptr<X11RunningApplications> applications)
{
    return {
        [applications] { return applications->candidates(); },
        [](const QList<ApplicationMemoryCandidate>& candidates) {
            return LinuxProcessTable::live().footprints(candidates);
        },
    };
}

} // namespace quorvel
