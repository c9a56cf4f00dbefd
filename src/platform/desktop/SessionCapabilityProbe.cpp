/*
 * Gathers session features into one struct: X extensions through a connection opened at
 * construction, the rest from the session bus and the environment. The connection and the
 * environment stay fixed, while probe() asks its questions anew each time.
 */
#include "platform/desktop/SessionCapabilityProbe.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/XcbReply.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>

#include <cstring>

namespace quorvel {

SessionCapabilityProbe::SessionCapabilityProbe(const QProcessEnvironment& environment)
    : m_environment(environment)
    , m_connection(X11Connection::open())
{
}

SessionCapabilityProbe::~SessionCapabilityProbe() = default;

bool SessionCapabilityProbe::hasExtension(const char* name) const
{
    if (!m_connection)
        return false;
    xcb_connection_t* c = m_connection->get();
    // The name goes out with its length and no terminator: "XTEST" is sent as 5 bytes.
    const auto reply = xcbReply(
        xcb_query_extension_reply, c, xcb_query_extension(c, static_cast<uint16_t>(std::strlen(name)), name));
    return reply && reply->present;
}

bool SessionCapabilityProbe::hasAudioServer() const
{
    if (!m_environment.value(QStringLiteral("PULSE_SERVER")).isEmpty())
        return true;
    const QString runtime = m_environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    // PipeWire serves the same socket for PulseAudio clients.
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/pulse/native"));
}

DesktopCapabilities SessionCapabilityProbe::probe()
{
    DesktopCapabilities found;
    // The connection is tested first because hasExtension() also answers false without one, which
    // the negation would turn into a readable screen.
    found.readableScreen = m_connection && !hasExtension("XWAYLAND");
    found.xtest = hasExtension("XTEST");
    found.xinput2 = hasExtension("XInputExtension");
    // Null while the session bus is not connected.
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    found.notificationServer
        = bus && bus->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value();
    found.audioSource = hasAudioServer();
    return found;
}

} // namespace quorvel
