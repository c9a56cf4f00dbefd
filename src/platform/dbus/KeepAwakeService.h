#pragma once

#include "core/shell/KeepAwakeSwitching.h"

#include <QDBusUnixFileDescriptor>
#include <QString>

#include <optional>

namespace quorvel {

// Keeps the display and the system awake while on: the desktop's screen saver is inhibited
// (org.freedesktop.ScreenSaver, session bus), systemd-logind's idle action is blocked (login1,
// system bus), and the X server's own screen saver and DPMS are suspended (MIT-SCREEN-SAVER,
// released at the latest when our connection closes). Any one held counts as on; when none can be
// had, turning on fails and lastFailure() says why, for the log. Main thread.
class KeepAwakeService final : public KeepAwakeSwitching {
public:
    KeepAwakeService() = default;
    ~KeepAwakeService() override;
    KeepAwakeService(const KeepAwakeService&) = delete;
    KeepAwakeService& operator=(const KeepAwakeService&) = delete;

    // The new state. Turning on that got neither inhibition answers false and sets lastFailure().
    bool toggle() override;
    bool isActive() const override
    {
        return m_displayCookie.has_value() || m_idleLock.isValid() || m_serverSaverSuspended;
    }
    // Why the last attempt to turn on failed; empty after a success or a turn off.
    QString lastFailure() const override { return m_lastFailure; }

private:
    void release();

    std::optional<uint> m_displayCookie;
    QDBusUnixFileDescriptor m_idleLock; // logind holds the inhibition while this is open
    bool m_serverSaverSuspended = false;
    QString m_lastFailure;
};

} // namespace quorvel
