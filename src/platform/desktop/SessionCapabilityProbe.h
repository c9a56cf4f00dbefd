#pragma once

#include "core/shell/DesktopCapabilities.h"

#include <QProcessEnvironment>

#include <memory>

namespace quorvel {

class X11Connection;

// Asks the running session what it offers: the X server's extensions (XTEST, XInput 2, and
// whether it is XWayland, whose screen shows only its own clients), a notification server on
// the session bus, and a sound server's socket.
class SessionCapabilityProbe final : public DesktopCapabilityProbing {
public:
    explicit SessionCapabilityProbe(const QProcessEnvironment& environment);
    ~SessionCapabilityProbe() override;

    DesktopCapabilities probe() override;

private:
    bool hasExtension(const char* name) const;
    bool hasAudioServer() const;

    const QProcessEnvironment m_environment;
    std::unique_ptr<X11Connection> m_connection;
};

} // namespace quorvel
