#pragma once

#include "core/appmemory/ApplicationMemoryTypes.h"
#include "core/appmemory/ApplicationQuitState.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <memory>
#include <mutex>

struct xcb_connection_t;

namespace quorvel {

class X11DesktopEntryResolver;

// The running applications of an X11 session as the window manager lists them: a client with a
// normal top-level window (_NET_CLIENT_LIST, _NET_WM_PID) run by this user. An application is
// its desktop entry as X11DesktopEntryResolver finds it for the window (its "bundle path" is the
// entry's file), else its window class ("x11-class:<class>[/<instance>]"); never its executable, since one
// interpreter runs many applications. A normal quit asks each window of that application to
// close, as its close button would; no signal is ever sent, so the application may ask to save
// or refuse, and no process id is ever acted on.
class X11RunningApplications {
public:
    // Opens its own connection to the display (DISPLAY); unavailable when that fails.
    X11RunningApplications();
    ~X11RunningApplications();
    X11RunningApplications(const X11RunningApplications&) = delete;
    X11RunningApplications& operator=(const X11RunningApplications&) = delete;

    bool isAvailable() const { return m_connection != nullptr; }

    // Any thread.

    QList<ApplicationMemoryCandidate> candidates();

    // Rejected for the program itself, an application that is not running (looked up again now),
    // or a protected one; otherwise every window of every instance is asked to close.
    ApplicationQuitRequestOutcome requestNormalQuit(const QString& bundlePath, const QString& selfBundlePath);

    // The resource window's readers over this session and the kernel's process table.
    static ApplicationMemoryReaders liveReaders(std::shared_ptr<X11RunningApplications> applications);
    // The largest icon up to 64 pixels that a window of the application carries (_NET_WM_ICON);
    // null when none does.
    QImage windowIcon(const QString& bundlePath);
    // The icon named by the application's desktop entry (a theme name or a file); empty without.
    static QString iconNameOf(const QString& bundlePath);

    static constexpr QStringView windowClassPrefix = u"x11-class:";

private:
    struct Client {
        quint32 window = 0;
        qint32 pid = 0;
        bool isRegular = false;
        QString executable;
        QString bundlePath;
        QString name;
        QString identifier;
    };
    QList<Client> clients();
    // The application a client's window belongs to.
    void identify(Client& client, const X11DesktopEntryResolver& resolver);
    quint32 atom(const char* name);
    void askToClose(quint32 window);

    // The list is read on the sampling queue while a quit may be asked on the main thread.
    std::mutex m_mutex;
    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    QHash<QByteArray, quint32> m_atoms;
};

} // namespace quorvel
