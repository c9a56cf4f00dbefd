/*
 * Finds the open windows of an application on the X11 display and asks the window manager to
 * close, iconify or raise them. windowsOf reads the client list anew for each question, so no
 * result is kept between calls. quit, hide and activate go through openWindowsOf, which hands them
 * the display together with a list that is not empty. Their requests are messages to the root
 * window, so the window manager decides what becomes of them.
 */
#include "platform/x11/X11RunningAppController.h"

#include "core/l10n/L10n.h"
#include "platform/x11/X11DesktopEntryResolver.h"
#include "platform/x11/X11Properties.h"
#include "platform/x11/XcbReply.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <memory>
#include <unistd.h>

#undef signals
#include <gio/gdesktopappinfo.h>
// GIO's headers use this word as an ordinary identifier, so Qt's macro has to be gone while they
// are read and is put back here.
#define signals Q_SIGNALS

namespace quorvel {

namespace {

bool isOwnWindow(const X11Properties& x11, xcb_window_t window)
{
    // A window that carries no _NET_WM_PID gives an empty list and counts as foreign.
    const QList<quint32> owner = x11.cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
    return !owner.isEmpty() && owner.constFirst() == quint32(::getpid());
}

bool isHidden(const X11Properties& x11, xcb_window_t window)
{
    // A window without the state property gives an empty list and so counts as visible.
    return x11.cardinals(window, "_NET_WM_STATE", XCB_ATOM_ATOM).contains(x11.atom("_NET_WM_STATE_HIDDEN"));
}

} // namespace

QStringList X11RunningAppController::windowClassesOf(const QString& appPath)
{
    QStringList names;
    // Folds to lower case before comparing, so two spellings of one name give one item; empty
    // names are dropped.
    const auto add = [&names](const QString& name) {
        if (!name.isEmpty() && !names.contains(name.toLower()))
            names.append(name.toLower());
    };
    // Only the last suffix is cut: "org.example.Editor.desktop" gives "org.example.editor". This
    // name is returned even when the entry can't be loaded.
    add(QFileInfo(appPath).completeBaseName());
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(QFile::encodeName(appPath).constData());
    if (!info)
        return names;
    // An entry without StartupWMClass yields null, which becomes an empty string that add ignores.
    // The text belongs to info, so it is copied before the unref.
    add(QString::fromUtf8(g_desktop_app_info_get_startup_wm_class(info)));
    g_object_unref(info);
    return names;
}

QList<quint32> X11RunningAppController::windowsOf(const X11Properties& x11, const QString& appPath)
{
    // Only an entry file that is there names an application: a folder, a web address read as a
    // path or a missing file never runs, whatever windows share its name.
    X11DesktopEntryResolver::Entries entries = X11DesktopEntryResolver::Entries::installed();
    if (!entries.add(appPath))
        return {};
    const X11DesktopEntryResolver resolver(std::move(entries));
    // The resolver answers with a desktop id, so the entry's file name is compared and not its
    // full path.
    const QString id = QFileInfo(appPath).fileName();
    QList<quint32> windows;
    // The order of _NET_CLIENT_LIST is kept. It is not the stacking order, which is why activate
    // reads a second list.
    for (const quint32 window : x11.cardinals(x11.root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
        if (!isOwnWindow(x11, window)
            && resolver.desktopIdOf(x11, window).compare(id, Qt::CaseInsensitive) == 0)
            windows.append(window);
    }
    return windows;
}

bool X11RunningAppController::isRunning(const QString& appPath)
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    return x11 && !windowsOf(*x11, appPath).isEmpty();
}

bool X11RunningAppController::isFrontmost(const QString& appPath)
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    if (!x11)
        return false;
    const QList<quint32> active = x11->cardinals(x11->root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    // The active window is looked up among all of the application's windows, so any one of them in
    // front is enough.
    return !active.isEmpty() && windowsOf(*x11, appPath).contains(active.constFirst());
}

std::optional<X11RunningAppController::OpenWindows> X11RunningAppController::openWindowsOf(
    const QString& appPath)
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    if (!x11)
        return std::nullopt;
    QList<quint32> windows = windowsOf(*x11, appPath);
    if (windows.isEmpty())
        return std::nullopt;
    // The display object travels with the windows so that callers send their requests to the
    // display the list was read from.
    return OpenWindows { *x11, std::move(windows) };
}

bool X11RunningAppController::quit(const QString& appPath)
{
    const std::optional<OpenWindows> open = openWindowsOf(appPath);
    if (!open)
        return false;
    constexpr quint32 sourceIsPager = 2;
    for (const quint32 window : open->windows)
        open->x11.sendToRoot(window, "_NET_CLOSE_WINDOW", { XCB_CURRENT_TIME, sourceIsPager, 0, 0, 0 });
    // True means the requests were made, not that a window closed: the application may still ask
    // to save or refuse.
    return true;
}

bool X11RunningAppController::hide(const QString& appPath)
{
    const std::optional<OpenWindows> open = openWindowsOf(appPath);
    if (!open)
        return false;
    const X11Properties& x11 = open->x11;
    const QList<quint32>& windows = open->windows;
    // The ICCCM value for IconicState, which WM_CHANGE_STATE expects as its first data item.
    constexpr quint32 iconicState = 3;
    for (const quint32 window : windows)
        x11.sendToRoot(window, "WM_CHANGE_STATE", { iconicState, 0, 0, 0, 0 });
    // The window manager answers quickly; a short bounded wait tells whether it did.
    for (int attempt = 0; attempt < 6; ++attempt) {
        // Sleeps before each look, so the calling thread is held for at least 20 ms and, with six
        // attempts, for about 120 ms before the answer is false.
        QThread::msleep(20);
        // Every window has to be hidden in the same look; one that stays visible makes the result
        // false although the others were iconified.
        if (std::all_of(
                windows.cbegin(), windows.cend(), [&](quint32 window) { return isHidden(x11, window); }))
            return true;
    }
    return false;
}

bool X11RunningAppController::activate(const QString& appPath)
{
    const std::optional<OpenWindows> open = openWindowsOf(appPath);
    if (!open)
        return false;
    const X11Properties& x11 = open->x11;
    const QList<quint32>& windows = open->windows;
    // The stacking list runs bottom to top; the last of ours in it is the one in front.
    quint32 topmost = windows.constLast();
    // When this list is missing or names none of our windows, the last one of the client list
    // chosen above stays the target.
    const QList<quint32> stacking = x11.cardinals(x11.root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it) {
        if (windows.contains(*it)) {
            topmost = *it;
            break;
        }
    }
    // Source indication 2 (a pager): window managers honour it without focus-stealing checks.
    constexpr quint32 sourceIsPager = 2;
    // The source comes before the time here, while _NET_CLOSE_WINDOW in quit takes the time first.
    x11.sendToRoot(topmost, "_NET_ACTIVE_WINDOW", { sourceIsPager, XCB_CURRENT_TIME, 0, 0, 0 });
    return true;
}

bool X11RunningAppController::confirmGroupClose(const QString& groupTitle, int runningCount)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Question);
    box.setText(L10n::tr(L10nKey::appGroupCloseConfirmTitleFormat, groupTitle));
    box.setInformativeText(L10n::tr(L10nKey::appGroupCloseConfirmBodyFormat, runningCount));
    QPushButton* close
        = box.addButton(L10n::tr(L10nKey::appGroupCloseConfirmAction), QMessageBox::AcceptRole);
    box.addButton(L10n::tr(L10nKey::commonCancel), QMessageBox::RejectRole);
    box.setDefaultButton(close);
    box.exec();
    // Only a click on the close button, or Enter through the default button, confirms. Cancel and
    // dismissing the box both give false.
    return box.clickedButton() == static_cast<QAbstractButton*>(close);
}

} // namespace quorvel
