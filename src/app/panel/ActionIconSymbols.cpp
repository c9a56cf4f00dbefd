/*
 * Maps symbol names to the theme icons and the bundled drawing that can stand for them. A constant
 * array of plain strings is the source; the first lookup turns it into a hash of ActionIconSymbol
 * values, which later lookups share. Callers try the theme names in order and pass the bundled
 * name to bundledPath when none of them exists.
 */
#include "app/panel/ActionIconSymbols.h"

#include <QHash>

namespace quorvel {
namespace {

// Plain character pointers let the whole table be a compile-time constant; table() makes the Qt
// strings from them.
struct Row {
    // The lookup key. It should occur once, because a later row with the same name would replace
    // the earlier one in the hash.
    const char* symbolName;
    // Order matters, as the first name the theme knows is used: "globe" asks for
    // web-browser-symbolic before applications-internet-symbolic.
    const char* themeNames; // separated by spaces
    // Several rows may share a drawing, as "pin" and "pin.slash" do, but each name needs its file
    // among the resources.
    const char* bundledName;
};

// clang-format off
constexpr Row rows[] = {
    {"folder", "folder-symbolic", "folder"},
    {"globe", "web-browser-symbolic applications-internet-symbolic", "globe"},
    {"terminal", "utilities-terminal-symbolic", "terminal"},
    {"bolt", "system-run-symbolic", "bolt"},
    {"square.grid.2x2", "view-app-grid-symbolic view-grid-symbolic", "grid"},
    {"wand.and.stars", "edit-clear-all-symbolic", "wand"},
    {"eye.slash", "view-conceal-symbolic", "eye-slash"},
    {"list.clipboard", "edit-paste-symbolic", "clipboard"},
    {"doc.on.clipboard", "edit-copy-symbolic edit-paste-symbolic", "clipboard"},
    {"calendar", "x-office-calendar-symbolic", "calendar"},
    {"doc.richtext", "x-office-document-symbolic", "document"},
    {"plus.forwardslash.minus", "accessories-calculator-symbolic", "calculator"},
    {"gearshape", "preferences-system-symbolic emblem-system-symbolic", "gear"},
    {"camera.viewfinder", "camera-photo-symbolic", "camera"},
    {"eyedropper", "color-select-symbolic", "wand"},
    {"text.viewfinder", "edit-find-symbolic", "document"},
    {"translate", "preferences-desktop-locale-symbolic", "globe"},
    {"circle", "", "circle"},
    {"square", "", "square"},
    {"rectangle.ratio.16.to.9", "", "rectangle"},
    {"rectangle.ratio.4.to.3", "", "rectangle"},
    {"rectangle.inset.filled", "view-fullscreen-symbolic", "rectangle"},
    {"rectangle.dashed", "edit-select-symbolic", "rectangle"},
    {"rectangle.center.inset.filled", "window-restore-symbolic", "window"},
    {"rectangle.lefthalf.filled", "view-dual-symbolic", "window"},
    {"rectangle.righthalf.filled", "view-dual-symbolic", "window"},
    {"macwindow", "focus-windows-symbolic window-new-symbolic", "window"},
    {"desktopcomputer", "computer-symbolic", "window"},
    {"timer", "alarm-symbolic", "timer"},
    {"hourglass", "", "hourglass"},
    {"arrow.clockwise", "view-refresh-symbolic", "refresh"},
    {"arrow.up.arrow.down", "view-sort-ascending-symbolic", "document"},
    {"books.vertical", "user-bookmarks-symbolic", "document"},
    {"cup.and.saucer", "", "cup"},
    {"curlybraces", "text-x-generic-symbolic", "document"},
    {"textformat", "format-text-rich-symbolic", "document"},
    {"pencil.and.outline", "document-edit-symbolic", "document"},
    {"link", "insert-link-symbolic", "link"},
    {"link.badge.plus", "insert-link-symbolic", "link"},
    {"pin", "view-pin-symbolic", "pin"},
    {"pin.slash", "view-pin-symbolic", "pin"},
    {"record.circle", "media-record-symbolic", "record"},
    {"pause.circle", "media-playback-pause-symbolic", "record"},
    {"stop.circle", "media-playback-stop-symbolic", "record"},
    {"qrcode.viewfinder", "camera-photo-symbolic", "camera"},
};
// clang-format on

const QHash<QString, ActionIconSymbol>& table()
{
    // Built once, on first use; C++ guards the initialisation of a local static. Splitting with
    // SkipEmptyParts keeps a stray space from adding an empty icon name.
    static const QHash<QString, ActionIconSymbol> symbols = [] {
        QHash<QString, ActionIconSymbol> built;
        for (const Row& row : rows)
            built.insert(QString::fromLatin1(row.symbolName),
                { QString::fromLatin1(row.themeNames).split(u' ', Qt::SkipEmptyParts),
                    QString::fromLatin1(row.bundledName) });
        return built;
    }();
    return symbols;
}

} // namespace

// The "bolt" row is the answer for unknown names and has to stay in the table: without it they
// would get an ActionIconSymbol with no theme names and no drawing.
ActionIconSymbol ActionIconSymbol::forName(const QString& symbolName)
{
    return table().value(symbolName, table().value(QStringLiteral("bolt")));
}

QString ActionIconSymbol::bundledPath(const QString& bundledName)
{
    // "camera" becomes ":/panel-icons/camera.svg", a path into the program's compiled-in Qt
    // resources.
    return QStringLiteral(":/panel-icons/") + bundledName + QStringLiteral(".svg");
}

} // namespace quorvel
