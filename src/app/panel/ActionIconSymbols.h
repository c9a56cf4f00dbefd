#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// Where the symbol of a kind or built-in action is found on a Linux desktop: the freedesktop
// icon names to ask the theme for, best first, and the drawing shipped with the program when
// the theme has none of them.
struct ActionIconSymbol {
    QStringList themeNames;
    QString bundledName; // a file of :/panel-icons without ".svg"

    // Every symbol name maps somewhere; an unknown one gets the generic action symbol.
    static ActionIconSymbol forName(const QString& symbolName);
    static QString bundledPath(const QString& bundledName);
};

} // namespace quorvel
