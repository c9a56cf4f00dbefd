#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

// A session manager of the X11 session protocol (XSMP), just enough for one client: it registers
// it, asks it to save itself, and keeps what the client said about its restart. Its messages are
// served by this process's event loop, as the kit's waits do.
class TestSessionManager : public QObject {
public:
    TestSessionManager();
    ~TestSessionManager() override;

    // What SESSION_MANAGER holds for a client to find this one; empty when it could not listen.
    QByteArray address() const { return m_address; }
    bool hasClient() const { return m_client != nullptr; }
    // A save as a session manager asks for it: at a checkpoint, or as the session ends (shutdown).
    void askToSave(int saveType, bool shutdown);
    int savesDone() const { return m_savesDone; }
    // The client's restart command and restart hint, as last set.
    QStringList restartCommand() const { return m_restartCommand; }
    std::optional<int> restartHint() const { return m_restartHint; }

private:
    struct Callbacks;
    void accept(int listener);
    void serve();
    void drop();

    int m_listenerCount = 0;
    void* m_allListeners = nullptr;
    // The ones on this machine's own sockets.
    QList<void*> m_listeners;
    QByteArray m_address;
    void* m_client = nullptr;
    void* m_connection = nullptr;
    QObject* m_connectionNotifier = nullptr;
    int m_savesDone = 0;
    QStringList m_restartCommand;
    std::optional<int> m_restartHint;
};
