/*
 * Decides by exclusion whether a layout can type ASCII.
 */
#include "platform/dbus/LatinKeyboardLayouts.h"

#include <QStringList>

namespace quorvel::LatinKeyboardLayouts {

bool typesASCII(const QString& layout)
{
    // Whole names are compared, case included. A layout missing from this list counts as Latin, so
    // "us" gives true and "ru" false, and a further non-Latin layout has to be added here.
    static const QStringList otherScripts {
        QStringLiteral("am"),
        QStringLiteral("ara"),
        QStringLiteral("bd"),
        QStringLiteral("bg"),
        QStringLiteral("by"),
        QStringLiteral("cn"),
        QStringLiteral("ge"),
        QStringLiteral("gr"),
        QStringLiteral("il"),
        QStringLiteral("in"),
        QStringLiteral("ir"),
        QStringLiteral("jp"),
        QStringLiteral("kr"),
        QStringLiteral("kz"),
        QStringLiteral("mk"),
        QStringLiteral("mn"),
        QStringLiteral("rs"),
        QStringLiteral("ru"),
        QStringLiteral("th"),
        QStringLiteral("ua"),
    };
    return !layout.isEmpty() && !otherScripts.contains(layout);
}

} // namespace quorvel::LatinKeyboardLayouts
