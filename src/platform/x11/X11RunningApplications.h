#pragma once

#include "appmemory/ApplicationMemoryTypes.h"
#include "appmemory/ApplicationQuitState.h"

#include <QHash>
#include <QString>

#include <memory>

struct xcb_connection_t;

namespace quorvel {

// The running applications of an X11 session as the window manager lists them: a client with a
// normal top-level window (_NET_CLIENT_LIST, _NET_WM_PID) run by this user. An application is
// named by its executable. A normal quit asks each of its windows to close, as the window's
// close button would; no signal is ever sent, so the application may ask to save or refuse.
class X11RunningApplications {
public:
    // Opens its own connection to the display (DISPLAY); unavailable when that fails.
    X11RunningApplications();
    ~X11RunningApplications();
    X11RunningApplications(const X11RunningApplications&) = delete;
    X11RunningApplications& operator=(const X11RunningApplications&) = delete;

    bool isAvailable() const { return m_connection != nullptr; }

    QList<ApplicationMemoryCandidate> candidates();

    // Rejected for the program itself, an application that is not running, or a protected one;
    // otherwise every window of every instance is asked to close.
    ApplicationQuitRequestOutcome requestNormalQuit(const QString& bundlePath, const QString& selfBundlePath);

    // The resource window's readers over this session and the kernel's process table.
    static ApplicationMemoryReaders liveReaders(std::shared_ptr<X11RunningApplications> applications);

private:
    struct Client {
        quint32 window = 0;
        qint32 pid = 0;
        bool isRegular = false;
        QString className;
        QString executable;
    };
    QList<Client> clients();
    quint32 atom(const char* name);
    void askToClose(quint32 window);

    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    QHash<QByteArray, quint32> m_atoms;
};

} // namespace quorvel
