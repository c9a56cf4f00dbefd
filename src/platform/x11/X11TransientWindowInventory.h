#pragma once

#include "core/capture/CaptureWindowDescriptor.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <xcb/xcb.h>

#include <optional>

namespace quorvel {

// The mapped windows of the desktop as the menu pre-freeze sees them, front to back: the
// override-redirect children of the root (menus, pop-ups, tooltips) and the window manager's
// own menus (openbox maps them unmanaged, typed as pop-up menus) above the managed clients in
// the window manager's stacking order. Each window's owner is the process the X server
// knows for its client (the resource extension), since menus rarely name their process.
// Main thread; the application's connection.
class X11TransientWindowInventory {
public:
    X11TransientWindowInventory();

    bool isAvailable() const { return m_connection != nullptr; }
    QList<CaptureWindowDescriptor> windows() const;
    // The process of the active window (_NET_ACTIVE_WINDOW); nothing without one.
    std::optional<qint64> activeWindowOwnerPID() const;
    // The menus and pop-ups of the frontmost application, never this process's own.
    QSet<quint32> currentWindowIDs() const;
    // Whether a menu or pop-up of any other process shows (the window manager's too).
    bool otherMenuShown() const;

private:
    // The viewable children of the root that are no managed client.
    QList<xcb_window_t> unmanagedWindows(const QList<xcb_window_t>& managed) const;
    QStringList typeNames(const QList<quint32>& atoms) const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_windowTypeAtom = XCB_ATOM_NONE;
    QHash<xcb_atom_t, QString> m_typeNames;
};

} // namespace quorvel
