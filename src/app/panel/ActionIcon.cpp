/*
 * Turns an action binding into an icon. ActionIconChoice decides between an application's .desktop
 * file and a named symbol; both paths try the desktop's icons first and end in a bundled drawing.
 * Each lookup keeps its result in a static cache, by path or by symbol name. A bundled icon also
 * leaves its cache key in a shared set, by which isBundled, and through it isTemplate, tells such
 * a drawing from an application's own icon.
 */
#include "app/panel/ActionIcon.h"

#include "app/panel/ActionIconSymbols.h"
#include "app/views/DarkAppearanceColours.h"
#include "core/panel/DesktopEntry.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QSet>

namespace quorvel::ActionIcon {
namespace {

// 1 MiB, or 1048576 bytes: a file of exactly that size is still read, a larger one counts as
// having no icon.
constexpr qint64 largestDesktopFile = 1 << 20;
QSet<qint64>& bundledKeys()
{
    static QSet<qint64> keys;
    return keys;
}

// Copies of a QIcon share its cacheKey, so the key noted here still matches after the icon has
// passed through the caches below.
QIcon bundled(const QString& bundledName)
{
    QIcon icon(ActionIconSymbol::bundledPath(bundledName));
    bundledKeys().insert(icon.cacheKey());
    return icon;
}

QIcon themeIcon(const QStringList& names)
{
    for (const QString& name : names) {
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return {};
}

QString desktopIconName(const QString& desktopFilePath)
{
    QFile file(desktopFilePath);
    if (file.size() > largestDesktopFile || !file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(file.readAll());
    return entry ? entry->icon.trimmed() : QString();
}

// Tries an absolute path, then the full theme name, then the name without its image extension. A
// null icon tells applicationIcon to fall back.
QIcon iconByDesktopName(const QString& iconName)
{
    if (iconName.isEmpty())
        return {};
    if (QFileInfo(iconName).isAbsolute())
        return QFileInfo(iconName).isFile() ? QIcon(iconName) : QIcon();
    if (QIcon::hasThemeIcon(iconName))
        return QIcon::fromTheme(iconName);
    // Some files name the icon with its image extension; the theme knows it without.
    const QString stem = iconName.section(u'.', 0, -2);
    // "viewer.png" splits into "viewer" and "png", so the theme is asked for "viewer".
    // "org.example.App" has the suffix "app", which is no image extension, and is not shortened.
    const QString suffix = iconName.section(u'.', -1).toLower();
    if (!stem.isEmpty() && (suffix == u"png" || suffix == u"svg" || suffix == u"xpm")
        && QIcon::hasThemeIcon(stem))
        return QIcon::fromTheme(stem);
    return {};
}

} // namespace

QIcon image(const ActionBinding& binding)
{
    const ActionIconChoice choice = ActionIconChoice::forBinding(binding);
    return choice.isApplication() ? applicationIcon(choice.applicationPath) : symbol(choice.symbolName);
}

bool isTemplate(const ActionBinding& binding)
{
    const ActionIconChoice choice = ActionIconChoice::forBinding(binding);
    // The icon has to be looked up here, since only the lookup shows whether the application ended
    // up with the bundled glyph.
    return !choice.isApplication() || isBundled(applicationIcon(choice.applicationPath));
}

std::optional<QColor> badgeColor(const ActionBinding& binding)
{
    const std::optional<ActionBadgeColor> badge = ActionIconChoice::forBinding(binding).badgeColor;
    if (!badge)
        return std::nullopt;
    return color(*badge);
}

QColor color(ActionBadgeColor badge)
{
    // The system colours of a dark appearance, which the panel always has.
    switch (badge) {
    case ActionBadgeColor::gray:
        return QColor(152, 152, 157);
    case ActionBadgeColor::darkGray:
        return QColor(85, 85, 85);
    case ActionBadgeColor::purple:
        return QColor(191, 90, 242);
    case ActionBadgeColor::pink:
        return QColor(255, 55, 95);
    case ActionBadgeColor::indigo:
        return QColor(94, 92, 230);
    case ActionBadgeColor::blue:
        return DarkAppearanceColours::controlAccent();
    case ActionBadgeColor::red:
        return DarkAppearanceColours::systemRed();
    case ActionBadgeColor::orange:
        return QColor(255, 159, 10);
    case ActionBadgeColor::teal:
        return QColor(64, 200, 224);
    case ActionBadgeColor::green:
        return QColor(48, 209, 88);
    case ActionBadgeColor::yellow:
        return QColor(255, 214, 10);
    case ActionBadgeColor::brown:
        return QColor(172, 142, 104);
    }
    // Reached only by a value outside the enumerators; it gets the same colour as gray.
    return QColor(152, 152, 157);
}

QIcon symbol(const QString& symbolName)
{
    static QHash<QString, QIcon> cache;
    if (const auto found = cache.constFind(symbolName); found != cache.constEnd())
        return *found;
    const ActionIconSymbol source = ActionIconSymbol::forName(symbolName);
    QIcon icon = themeIcon(source.themeNames);
    if (icon.isNull())
        icon = bundled(source.bundledName);
    cache.insert(symbolName, icon);
    return icon;
}

QIcon applicationIcon(const QString& desktopFilePath)
{
    // Keyed by path: a changed .desktop file shows its new icon after a restart, which is
    // what users of other launchers expect too.
    static QHash<QString, QIcon> cache;
    if (const auto found = cache.constFind(desktopFilePath); found != cache.constEnd())
        return *found;
    QIcon icon = iconByDesktopName(desktopIconName(desktopFilePath));
    // The fallback is cached as well, so a file without a usable icon is not read again at each
    // paint.
    if (icon.isNull())
        icon = bundled(QStringLiteral("application"));
    cache.insert(desktopFilePath, icon);
    return icon;
}

QPixmap tintedPixmap(const QIcon& icon, QSize size, qreal devicePixelRatio, const QColor& tint)
{
    QPixmap pixmap = icon.pixmap(size, devicePixelRatio);
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    // SourceIn keeps the alpha of what is already drawn and replaces its colour, so the shape and
    // its soft edges survive the fill.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The size is in device pixels while the painter works in logical ones: at a ratio of 2, a 16
    // by 16 icon gives a 32 by 32 rectangle, and what reaches past the pixmap is cut off.
    painter.fillRect(QRect(QPoint(), pixmap.size()), tint);
    return pixmap;
}

bool isBundled(const QIcon& icon)
{
    return bundledKeys().contains(icon.cacheKey());
}

} // namespace quorvel::ActionIcon
