#pragma once

#include "core/shell/DesktopIconsSwitching.h"

#include <QString>

#include <optional>

namespace quorvel {

// Hides or shows the files on the desktop where the desktop offers a switch for them: Xfce's
// desktop (xfconf channel "xfce4-desktop", "/desktop-icons/style": 0 shows none, 2 files and
// launchers) and MATE's (GSettings "org.mate.background", "show-desktop-icons"). Other desktops
// offer none: nothing is hidden and nothing can be flipped. The setting is read afresh every
// time; the desktop itself follows it. Main thread.
class DesktopIconsSwitch final : public DesktopIconsSwitching {
public:
    enum class Desktop { none, xfce, mate };

    // From XDG_CURRENT_DESKTOP, a colon-separated list of names in any case.
    static Desktop desktopNamed(const QString& currentDesktops);

    explicit DesktopIconsSwitch(Desktop desktop)
        : m_desktop(desktop)
    {
    }

    // False when the setting is missing or unreadable.
    bool isHidden() const override;
    // The new hidden state, or nothing when the setting was not written.
    std::optional<bool> toggle() override;

private:
    Desktop m_desktop;
};

} // namespace quorvel
