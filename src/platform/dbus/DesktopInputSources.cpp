/*
 * Tries the frameworks in a fixed order and returns the first backend whose factory gives an
 * object; null means not available.
 */
#include "platform/dbus/DesktopInputSources.h"

#include "platform/dbus/Fcitx5InputSources.h"
#include "platform/dbus/IBusInputSources.h"
#include "platform/x11/X11KeyboardGroups.h"

namespace quorvel::DesktopInputSources {

std::shared_ptr<KeyboardInputSources> create()
{
    if (std::unique_ptr<Fcitx5InputSources> fcitx = Fcitx5InputSources::create())
        return fcitx;
    if (std::unique_ptr<IBusInputSources> ibus = IBusInputSources::create())
        return ibus;
    if (std::unique_ptr<X11KeyboardGroups> groups = X11KeyboardGroups::create())
        return groups;
    // The fallback keeps the result non-null for callers.
    return std::make_shared<UnavailableKeyboardInputSources>();
}

} // namespace quorvel::DesktopInputSources
