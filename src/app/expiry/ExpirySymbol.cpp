/*
 * Turns a symbol name into an icon or pixmap by way of one fixed table. pixmap asks icon, and icon
 * asks lookUp, only when their static hashes lack the entry. The hashes are not emptied, so the
 * choice between theme and bundled drawing is made once per name and process. They have no lock
 * either, which is why calls must stay on one thread.
 */
#include "app/expiry/ExpirySymbol.h"

#include <QHash>
#include <QPair>
#include <QPixmap>
#include <QStringList>

namespace quorvel::ExpirySymbol {
namespace {

// Theme names are in order of preference; bundledName is the drawing's file name without folder or
// suffix. An empty themeNames, as for crown, leads straight to the drawing.
struct Source {
    QStringList themeNames;
    QString bundledName;
};

const QHash<QString, Source>& sources()
{
    static const QHash<QString, Source> table {
        { QStringLiteral("hourglass"),
            { { QStringLiteral("appointment-soon") }, QStringLiteral("hourglass") } },
        { QStringLiteral("bell"), { { QStringLiteral("notification-active") }, QStringLiteral("bell") } },
        { QStringLiteral("bell.slash"),
            { { QStringLiteral("notification-disabled") }, QStringLiteral("bell-slash") } },
        { QStringLiteral("pencil"), { { QStringLiteral("document-edit") }, QStringLiteral("pencil") } },
        { QStringLiteral("trash"),
            { { QStringLiteral("edit-delete"), QStringLiteral("user-trash") }, QStringLiteral("trash") } },
        { QStringLiteral("chevron.up"), { { QStringLiteral("go-up") }, QStringLiteral("chevron-up") } },
        { QStringLiteral("chevron.down"), { { QStringLiteral("go-down") }, QStringLiteral("chevron-down") } },
        { QStringLiteral("doc.on.clipboard"),
            { { QStringLiteral("edit-paste") }, QStringLiteral("clipboard") } },
        { QStringLiteral("crown"), { {}, QStringLiteral("crown") } },
        { QStringLiteral("play.tv"), { { QStringLiteral("video-display") }, QStringLiteral("tv") } },
        { QStringLiteral("icloud"), { { QStringLiteral("folder-cloud") }, QStringLiteral("cloud") } },
        { QStringLiteral("globe"), { { QStringLiteral("applications-internet") }, QStringLiteral("globe") } },
        { QStringLiteral("server.rack"), { { QStringLiteral("network-server") }, QStringLiteral("server") } },
        { QStringLiteral("person.text.rectangle"),
            { { QStringLiteral("contact-new") }, QStringLiteral("id-card") } },
        { QStringLiteral("wrench.and.screwdriver"),
            { { QStringLiteral("preferences-system") }, QStringLiteral("wrench") } },
        { QStringLiteral("tag"), { {}, QStringLiteral("tag") } },
    };
    return table;
}

QIcon lookUp(const QString& symbolName)
{
    // An unknown name gets the tag drawing rather than an empty icon.
    const Source source = sources().value(symbolName, Source { {}, QStringLiteral("tag") });
    for (const QString& name : source.themeNames) {
        // Asking first lets the loop move on to the next name: trash tries edit-delete, then
        // user-trash, then the bundled trash.svg.
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return QIcon(QStringLiteral(":/expiry-icons/") + source.bundledName + QStringLiteral(".svg"));
}

} // namespace

QIcon icon(const QString& symbolName)
{
    static QHash<QString, QIcon> found;
    auto known = found.constFind(symbolName);
    if (known == found.cend())
        known = found.insert(symbolName, lookUp(symbolName));
    // Valid on both paths, as insert returns the iterator of the new entry and replaces the end
    // iterator.
    return *known;
}

QPixmap pixmap(const QString& symbolName, int size)
{
    static QHash<QPair<QString, int>, QPixmap> drawn;
    // Size is part of the key, so bell at 16 and bell at 24 are separate entries.
    const QPair<QString, int> key(symbolName, size);
    auto known = drawn.constFind(key);
    if (known == drawn.cend())
        known = drawn.insert(key, icon(symbolName).pixmap(size, size));
    return *known;
}

} // namespace quorvel::ExpirySymbol
