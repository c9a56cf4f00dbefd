/*
 * Keeps one fixed set of executable names and lends it out by reference for membership tests.
 */
#include "core/appmemory/MemoryManagementQuitPolicy.h"

namespace quorvel::MemoryManagementQuitPolicy {

const QSet<QString>& protectedBundleIdentifiers()
{
    // Built on the first call and kept until the program ends, so the returned reference outlives
    // its callers' use. Lookups compare whole names and respect case, so an entry must be spelled
    // exactly as the executable is.
    static const QSet<QString> identifiers {
        QStringLiteral("gnome-shell"),
        QStringLiteral("gnome-flashback"),
        QStringLiteral("plasmashell"),
        QStringLiteral("kwin_x11"),
        QStringLiteral("xfce4-panel"),
        QStringLiteral("xfdesktop"),
        QStringLiteral("xfwm4"),
        QStringLiteral("mate-panel"),
        QStringLiteral("marco"),
        QStringLiteral("caja"),
        QStringLiteral("lxpanel"),
        QStringLiteral("lxqt-panel"),
        QStringLiteral("pcmanfm-qt"),
        QStringLiteral("cinnamon"),
        QStringLiteral("muffin"),
        QStringLiteral("nemo-desktop"),
        QStringLiteral("budgie-panel"),
        QStringLiteral("budgie-wm"),
        QStringLiteral("openbox"),
        QStringLiteral("xfce4-session"),
        QStringLiteral("gnome-session-binary"),
    };
    return identifiers;
}

} // namespace quorvel::MemoryManagementQuitPolicy
