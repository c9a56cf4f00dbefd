/*
 * Maps an X11 window to the id of the desktop entry it belongs to. factsOf() collects what the
 * window and its process reveal, and desktopIdOf() tries these facts against two tables in
 * Entries, one keyed by StartupWMClass and one by desktop id. Keys are lower-cased on both sides,
 * while the ids returned keep their original case. A fact that cannot be read is left empty and
 * its rule finds nothing, so the next rule gets its turn.
 */
#include "platform/x11/X11DesktopEntryResolver.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <memory>

#undef signals
#include <gio/gdesktopappinfo.h>
// GLib's headers use this word as an ordinary identifier, which Qt's macro would rewrite. It is
// therefore undefined before the GIO include and set again after it.
#define signals Q_SIGNALS

namespace quorvel {

namespace {

const QString desktopSuffix = QStringLiteral(".desktop");

// Accepts values made of bytes only; a missing property reports format 0 and gives an empty result
// as well. The length of 256 counts units of four bytes, so values are cut at 1024 bytes.
QByteArray property(const X11Properties& x11, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    xcb_connection_t* connection = x11.connection();
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, name, type, 0, 256), nullptr),
        &std::free);
    if (!reply || reply->format != 8)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
        xcb_get_property_value_length(reply.get()));
}

// WM_CLASS holds two NUL-terminated strings: the instance name and the class name.
QStringList windowClass(const X11Properties& x11, xcb_window_t window)
{
    QStringList names;
    // "term\0Term\0" splits into "term", "Term" and an empty tail. Walking backwards and skipping
    // empties gives "Term", "term", the order WindowFacts promises.
    const QList<QByteArray> parts = property(x11, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
    for (auto part = parts.crbegin(); part != parts.crend(); ++part) {
        if (!part->isEmpty())
            names.append(QString::fromUtf8(*part));
    }
    return names;
}

QString systemdUnitOf(const X11Properties& x11, xcb_window_t window)
{
    const QList<quint32> pid = x11.cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
    if (pid.isEmpty())
        return {};
    QFile cgroup(QStringLiteral("/proc/%1/cgroup").arg(pid.constFirst()));
    if (!cgroup.open(QIODevice::ReadOnly))
        return {};
    // The unified hierarchy's line, "0::/…/app.slice/app-…scope", names the unit last.
    for (const QByteArray& line : cgroup.readAll().split('\n')) {
        // For "0::/user.slice/app.slice/app-foo-12.scope" this returns "app-foo-12.scope".
        if (line.startsWith("0::"))
            return QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1));
    }
    return {};
}

} // namespace

X11DesktopEntryResolver::Entries X11DesktopEntryResolver::Entries::installed()
{
    Entries entries;
    GList* all = g_app_info_get_all();
    for (GList* item = all; item; item = item->next) {
        auto* info = static_cast<GAppInfo*>(item->data);
        if (G_IS_DESKTOP_APP_INFO(info)) {
            // An entry without a StartupWMClass gives a null pointer, which becomes an empty
            // string, and add() then files the entry by id alone.
            entries.add(QString::fromUtf8(g_app_info_get_id(info)),
                QString::fromUtf8(g_desktop_app_info_get_startup_wm_class(G_DESKTOP_APP_INFO(info))));
        }
    }
    // The list and the references to its entries belong to the caller, so both are released here;
    // the table holds its own string copies.
    g_list_free_full(all, g_object_unref);
    return entries;
}

bool X11DesktopEntryResolver::Entries::add(const QString& desktopFilePath)
{
    if (!desktopFilePath.endsWith(desktopSuffix) || !QFileInfo(desktopFilePath).isFile())
        return false;
    GDesktopAppInfo* info
        = g_desktop_app_info_new_from_filename(QFile::encodeName(desktopFilePath).constData());
    if (!info)
        return false;
    add(QFileInfo(desktopFilePath).fileName(),
        QString::fromUtf8(g_desktop_app_info_get_startup_wm_class(info)));
    g_object_unref(info);
    return true;
}

void X11DesktopEntryResolver::Entries::add(const QString& desktopId, const QString& startupWMClass)
{
    if (desktopId.isEmpty())
        return;
    // Inserting replaces an existing key, so the entry added last wins in both tables.
    m_byId.insert(desktopId.toLower(), desktopId);
    if (!startupWMClass.isEmpty())
        m_byStartupWMClass.insert(startupWMClass.toLower(), desktopId);
}

QString X11DesktopEntryResolver::knownId(const QString& name) const
{
    // "Firefox" is looked up as "firefox.desktop". The guard keeps an empty name from matching an
    // entry called just ".desktop".
    return name.isEmpty() ? QString() : m_entries.m_byId.value((name + desktopSuffix).toLower());
}

QString X11DesktopEntryResolver::desktopIdOf(const WindowFacts& facts) const
{
    // Both class names are tried against StartupWMClass before any other fact, the class name
    // ahead of the instance name.
    for (const QString& name : facts.wmClass) {
        if (const QString id = m_entries.m_byStartupWMClass.value(name.toLower()); !id.isEmpty())
            return id;
    }
    if (const QString id = knownId(facts.gtkApplicationId); !id.isEmpty())
        return id;
    if (const QString id = knownId(unitApplicationId(facts.systemdUnit)); !id.isEmpty())
        return id;
    for (const QString& name : facts.wmClass) {
        if (const QString id = knownId(name); !id.isEmpty())
            return id;
    }
    return {};
}

X11DesktopEntryResolver::WindowFacts X11DesktopEntryResolver::factsOf(
    const X11Properties& x11, quint32 window)
{
    return { windowClass(x11, window),
        QString::fromUtf8(property(x11, window, x11.atom("_GTK_APPLICATION_ID"), x11.atom("UTF8_STRING"))),
        systemdUnitOf(x11, window) };
}

QString X11DesktopEntryResolver::unitApplicationId(const QString& unitName)
{
    // "app[-<launcher>]-<id>-<random>.scope" or "app[-<launcher>]-<id>[@<random>].service"; the
    // id has its own dashes escaped, so the dashes left separate the parts.
    QString name = unitName;
    const bool scope = name.endsWith(QStringLiteral(".scope"));
    if (!name.startsWith(QStringLiteral("app-")) || !(scope || name.endsWith(QStringLiteral(".service"))))
        return {};
    // Drops "app-" and the unit type. The checks above put the last dot at index 4 or later, so
    // the length cannot be negative. "app-gnome-org.gnome.Terminal-1234.scope" becomes
    // "gnome-org.gnome.Terminal-1234".
    name = name.sliced(4, name.lastIndexOf(u'.') - 4);
    if (!scope)
        name = name.section(u'@', 0, 0);
    QStringList parts = name.split(u'-');
    if (scope)
        parts.removeLast();
    // One part is the id alone and two are launcher and id. More would leave it unclear where the
    // id starts, so such a name is rejected, as is "app-1234.scope", which has nothing left.
    if (parts.isEmpty() || parts.size() > 2 || parts.constLast().isEmpty())
        return {};
    QString id = parts.constLast();
    return id.replace(QStringLiteral("\\x2d"), QStringLiteral("-"));
}

} // namespace quorvel
