#pragma once

#include "platform/x11/X11Properties.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace quorvel {

// Which application (.desktop entry) a top-level window belongs to. The window's own word counts
// first: the entry whose StartupWMClass names its WM_CLASS, then the id GTK stamps on it
// (_GTK_APPLICATION_ID), then the id in the systemd unit its process was launched into
// ("app-<launcher>-<id>-<n>.scope"), then the entry whose file is named after its WM_CLASS. The
// program in an entry's Exec= is never looked at: an interpreter or a wrapper (python3, env,
// flatpak) runs many applications.
class X11DesktopEntryResolver {
public:
    // What a window tells about its application.
    struct WindowFacts {
        QStringList wmClass; // the class name, then the instance name, as the window gives them
        QString gtkApplicationId;
        QString systemdUnit; // the last segment of its process's cgroup path
    };

    // The entries a window may belong to, keyed by the lower-cased values the rules compare.
    class Entries {
    public:
        // Every application entry installed for this user (XDG data folders).
        static Entries installed();
        // An entry file given by path; its file name is its id. Added after others, it takes a
        // StartupWMClass they share. False when the file is no readable desktop entry.
        bool add(const QString& desktopFilePath);
        void add(const QString& desktopId, const QString& startupWMClass);

    private:
        friend class X11DesktopEntryResolver;
        QHash<QString, QString> m_byStartupWMClass;
        QHash<QString, QString> m_byId;
    };

    explicit X11DesktopEntryResolver(Entries entries)
        : m_entries(std::move(entries))
    {
    }

    // The desktop-file id ("org.gnome.Terminal.desktop"); empty when no rule finds an entry.
    QString desktopIdOf(const WindowFacts& facts) const;
    QString desktopIdOf(const X11Properties& x11, quint32 window) const
    {
        return desktopIdOf(factsOf(x11, window));
    }

    static WindowFacts factsOf(const X11Properties& x11, quint32 window);
    // The application id of a systemd unit named after the XDG launch convention, "\x2d"
    // unescaped; empty for any other unit.
    static QString unitApplicationId(const QString& unitName);

private:
    QString knownId(const QString& name) const;

    Entries m_entries;
};

} // namespace quorvel
