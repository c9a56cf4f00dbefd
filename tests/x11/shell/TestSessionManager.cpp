/*
 * Speaks the manager's side of XSMP through libSM and libICE, driven by Qt socket notifiers
 * instead of a loop of its own. The constructor listens and composes the address; accept takes one
 * connection through the ICE handshake; serve then feeds incoming messages to the library, which
 * calls back into Callbacks, where the client and its answers are recorded. drop releases the
 * connection whichever side ends it, and a new client may connect afterwards. The event loop must
 * run for a client to get anywhere.
 */
#include "x11/shell/TestSessionManager.h"

#include <QSocketNotifier>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <cstdlib>
#include <cstring>

struct TestSessionManager::Callbacks {
    // Only clients of this machine's own socket connect, which is all a test needs.
    static Bool localOnly(char* hostName)
    {
        return hostName != nullptr && std::strncmp(hostName, "local/", 6) == 0;
    }

    // Called when a client sets up the session protocol. Returning 0 refuses it, so a second
    // client cannot replace the first; 1 accepts it with the callbacks filled in here, and the
    // mask must name each one that is set.
    static Status newClient(SmsConn client, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks,
        char** /*failureReason*/)
    {
        auto* manager = static_cast<TestSessionManager*>(data);
        if (manager->m_client != nullptr)
            return 0;
        manager->m_client = client;
        std::memset(callbacks, 0, sizeof(*callbacks));
        callbacks->register_client.callback = registerClient;
        callbacks->interact_request.callback = [](SmsConn, SmPointer, int) {};
        callbacks->interact_done.callback = [](SmsConn, SmPointer, Bool) {};
        callbacks->save_yourself_request.callback = [](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {};
        // Grants phase 2 at once: with a single client there are no others whose saving it has to
        // wait for.
        callbacks->save_yourself_phase2_request.callback
            = [](SmsConn client, SmPointer) { SmsSaveYourselfPhase2(client); };
        callbacks->save_yourself_done.callback = saveYourselfDone;
        callbacks->close_connection.callback = closeConnection;
        callbacks->set_properties.callback = setProperties;
        callbacks->delete_properties.callback = [](SmsConn, SmPointer, int count, char** names) {
            for (int index = 0; index < count; ++index)
                std::free(names[index]);
            std::free(names);
        };
        callbacks->get_properties.callback
            = [](SmsConn client, SmPointer) { SmsReturnProperties(client, 0, nullptr); };
        for (SmPointer* managerData :
            { &callbacks->register_client.manager_data, &callbacks->save_yourself_done.manager_data,
                &callbacks->close_connection.manager_data, &callbacks->set_properties.manager_data })
            *managerData = manager;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
            | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
            | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
            | SmsGetPropertiesProcMask;
        return 1;
    }

    // Gives a fresh ID even to a client that brings a previous one. Without a previous ID the
    // pointer is null, which free accepts.
    static Status registerClient(SmsConn client, SmPointer, char* previousId)
    {
        std::free(previousId);
        char* id = SmsGenerateClientID(client);
        const Status registered = id != nullptr && SmsRegisterClientReply(client, id);
        std::free(id);
        return registered;
    }

    // Counts the save whether or not the client reports success.
    static void saveYourselfDone(SmsConn, SmPointer data, Bool)
    {
        ++static_cast<TestSessionManager*>(data)->m_savesDone;
    }

    // Keeps the two restart properties and drops the rest. A command has one value per argument,
    // so three values become a list of three, and a new command replaces the old one whole.
    static void setProperties(SmsConn, SmPointer data, int count, SmProp** properties)
    {
        auto* manager = static_cast<TestSessionManager*>(data);
        for (int index = 0; index < count; ++index) {
            const SmProp& property = *properties[index];
            if (std::strcmp(property.name, SmRestartCommand) == 0) {
                manager->m_restartCommand.clear();
                for (int value = 0; value < property.num_vals; ++value)
                    manager->m_restartCommand.append(QString::fromUtf8(
                        static_cast<const char*>(property.vals[value].value), property.vals[value].length));
            } else if (std::strcmp(property.name, SmRestartStyleHint) == 0 && property.num_vals == 1
                && property.vals[0].length >= 1) {
                // The hint is one byte; 0 is a real hint, so the optional tells it apart from none
                // sent.
                manager->m_restartHint = *static_cast<const unsigned char*>(property.vals[0].value);
            }
            // Last in the loop, as property refers to what this frees; the strings kept above are
            // copies.
            SmFreeProperty(properties[index]);
        }
        std::free(properties);
    }

    static void closeConnection(SmsConn, SmPointer data, int count, char** reasons)
    {
        SmFreeReasons(count, reasons);
        static_cast<TestSessionManager*>(data)->drop();
    }
};

// An early return leaves the address empty, which is how a caller sees the failure.
TestSessionManager::TestSessionManager()
{
    // The library's own handlers end the process on a broken connection.
    IceSetIOErrorHandler([](IceConn) {});
    IceSetErrorHandler([](IceConn, Bool, int, unsigned long, int, int, IcePointer) {});
    SmsSetErrorHandler([](SmsConn, Bool, int, unsigned long, int, int, SmPointer) {});
    char error[256] = {};
    if (!SmsInitialize(
            "ombril-test-sm", "1.0", Callbacks::newClient, this, Callbacks::localOnly, sizeof(error), error))
        return;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&m_listenerCount, &listeners, sizeof(error), error))
        return;
    // The whole array is kept, non-local listeners included, because the destructor hands it back
    // in one piece.
    m_allListeners = listeners;
    QList<IceListenObj> local;
    for (int index = 0; index < m_listenerCount; ++index) {
        IceListenObj listener = listeners[index];
        IceSetHostBasedAuthProc(listener, Callbacks::localOnly);
        char* address = IceGetListenConnectionString(listener);
        if (std::strncmp(address, "local/", 6) == 0) {
            local.append(listener);
            m_listeners.append(listener);
            const int descriptor = IceGetListenConnectionNumber(listener);
            auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, [this, descriptor] { accept(descriptor); });
        }
        std::free(address);
    }
    // Joins the local addresses with commas; with no local listener it gives null, and m_address
    // stays empty.
    char* address = IceComposeNetworkIdList(static_cast<int>(local.size()), local.data());
    m_address = address;
    std::free(address);
}

TestSessionManager::~TestSessionManager()
{
    drop();
    // Frees the socket's path for the next manager of this process.
    if (m_allListeners != nullptr)
        IceFreeListenObjs(m_listenerCount, static_cast<IceListenObj*>(m_allListeners));
}

void TestSessionManager::accept(int listener)
{
    for (void* candidate : m_listeners) {
        auto* listenObject = static_cast<IceListenObj>(candidate);
        if (IceGetListenConnectionNumber(listenObject) != listener)
            continue;
        IceAcceptStatus status;
        IceConn connection = IceAcceptConnection(listenObject, &status);
        // A second connection is accepted and closed at once; left pending, it would keep the
        // listener's notifier firing.
        if (connection == nullptr || m_connection != nullptr) {
            if (connection != nullptr)
                IceCloseConnection(connection);
            return;
        }
        // The client sets up the connection and the session protocol right after connecting.
        while (IceConnectionStatus(connection) == IceConnectPending)
            if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError)
                break;
        if (IceConnectionStatus(connection) != IceConnectAccepted) {
            IceCloseConnection(connection);
            return;
        }
        m_connection = connection;
        m_connectionNotifier
            = new QSocketNotifier(IceConnectionNumber(connection), QSocketNotifier::Read, this);
        connect(static_cast<QSocketNotifier*>(m_connectionNotifier), &QSocketNotifier::activated, this,
            [this] { serve(); });
    }
}

void TestSessionManager::serve()
{
    if (m_connection != nullptr
        && IceProcessMessages(static_cast<IceConn>(m_connection), nullptr, nullptr)
            == IceProcessMessagesIOError)
        drop();
}

// Does nothing without a client. The answer comes later through saveYourselfDone, so a caller has
// to let the event loop run before it looks at savesDone.
void TestSessionManager::askToSave(int saveType, bool shutdown)
{
    if (m_client != nullptr)
        SmsSaveYourself(
            static_cast<SmsConn>(m_client), saveType, shutdown ? True : False, SmInteractStyleNone, False);
}

// May run again after a close message, as from the destructor: each field is nulled once released.
// The save count and restart values survive it, so they can be read after the client has gone.
void TestSessionManager::drop()
{
    // Called from the notifier's own signal, through the library's dispatch.
    if (m_connectionNotifier != nullptr)
        m_connectionNotifier->deleteLater();
    m_connectionNotifier = nullptr;
    // The session layer goes first, since it sits on the ICE connection closed below.
    if (m_client != nullptr)
        SmsCleanUp(static_cast<SmsConn>(m_client));
    m_client = nullptr;
    if (m_connection != nullptr) {
        // Without this the close would negotiate with the client, which may already be gone.
        IceSetShutdownNegotiation(static_cast<IceConn>(m_connection), False);
        IceCloseConnection(static_cast<IceConn>(m_connection));
    }
    m_connection = nullptr;
}
