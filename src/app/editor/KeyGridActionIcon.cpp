/*
 * Chooses an icon and a tint for a key binding and paints them centred in a rectangle. image() and
 * badgeColor() each branch on the binding's kind, and their results are meant to go together into
 * paint(), which draws a letter of the title when the icon is null. Icons read from .desktop files
 * and finished pixmaps are kept in two function-local static tables. These have no locking, and
 * QPixmap belongs to the GUI thread, so call these functions from there.
 */
#include "editor/KeyGridActionIcon.h"

#include "actions/ActionCatalog.h"
#include "actions/AppGroupTarget.h"
#include "actions/LauncherPath.h"
#include "editor/KeyGridStyle.h"
#include "panel/DesktopEntry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QTextBoundaryFinder>

namespace quorvel::KeyGridActionIcon {
namespace {

// Only a leading "~" on its own or before a slash is replaced. "~/a.desktop" becomes the home path
// plus "/a.desktop", since mid(1) keeps the slash; "~name/a.desktop" comes back unchanged.
QString expandedPath(const QString& path)
{
    if (path == u"~")
        return QDir::homePath();
    if (path.startsWith(u"~/"))
        return QDir::homePath() + path.mid(1);
    return path;
}

bool isLinkGroup(const ActionBinding& binding)
{
    if (binding.kind != ActionBindingKind::appGroup)
        return false;
    const QStringList members = AppGroupTarget::decode(binding.target);
    // all_of is true for an empty list, so without the first test a group with no members would
    // count as links. A single member that is not a URL makes it an ordinary group.
    return !members.isEmpty() && std::all_of(members.begin(), members.end(), [](const QString& member) {
        return LauncherPath::isURLTarget(member);
    });
}

// The first name the theme knows wins, so callers list the preferred name first. If it knows none
// of them the result is a null icon.
QIcon themeIcon(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
        if (!icon.isNull())
            return icon;
    }
    return {};
}

// A .desktop file is read once per modification, not on every grid update.
QIcon applicationIcon(const QString& target)
{
    struct Cached {
        QDateTime modified;
        QIcon icon;
    };
    static QHash<QString, Cached> cache;
    const QString path = expandedPath(target);
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    // A missing file has an invalid time, and two invalid times compare equal, so its generic icon
    // is served from the table too until the file appears.
    if (const auto found = cache.constFind(path); found != cache.cend() && found->modified == modified)
        return found->icon;

    QIcon icon;
    QFile file(path);
    // A file above 262144 bytes is not read at all and gets the generic icon.
    constexpr qint64 largestDesktopFile = 256 * 1024;
    if (info.isFile() && info.size() <= largestDesktopFile && file.open(QIODevice::ReadOnly)) {
        // The entry's icon is either an absolute file path or a theme name, and each needs its own
        // way to load. A failed parse or an empty icon value leaves the icon null for the fallback
        // below.
        if (const std::optional<DesktopEntry> entry = DesktopEntry::parse(file.readAll());
            entry && !entry->icon.isEmpty())
            icon = QDir::isAbsolutePath(entry->icon) ? QIcon(entry->icon) : QIcon::fromTheme(entry->icon);
    }
    if (icon.isNull())
        icon = themeIcon({ "application-x-executable", "application-x-executable-symbolic" });
    cache.insert(path, { modified, icon });
    return icon;
}

QColor tintColour(ActionCatalogTint tint)
{
    namespace C = KeyGridStyle;
    switch (tint) {
    case ActionCatalogTint::neutral:
        return C::systemGray();
    case ActionCatalogTint::purple:
        return C::systemPurple();
    case ActionCatalogTint::pink:
        return C::systemPink();
    case ActionCatalogTint::indigo:
        return C::systemIndigo();
    case ActionCatalogTint::blue:
        return C::systemBlue();
    case ActionCatalogTint::red:
        return C::systemRed();
    case ActionCatalogTint::orange:
        return C::systemOrange();
    case ActionCatalogTint::teal:
        return C::systemTeal();
    case ActionCatalogTint::green:
        return C::systemGreen();
    case ActionCatalogTint::yellow:
        return C::systemYellow();
    case ActionCatalogTint::brown:
        return C::systemBrown();
    }
    // Reached only by a value outside the listed tints, which is then drawn like neutral.
    return C::systemGray();
}

QString firstGrapheme(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Cuts at what a reader sees as one character, so a letter with a combining accent or an emoji
    // of several code units stays whole. "  mail" gives "M"; blank text has no next boundary and
    // gives an empty string.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? trimmed.left(end).toUpper() : QString();
}

// The icon scaled proportionally, up or down, to fit `size`, and recoloured. Painting happens often
// (every flash repaints a tile) and recolouring is a full fill, so prepared pixmaps are kept.
QPixmap preparedPixmap(const QIcon& icon, QSizeF size, qreal ratio, const std::optional<QColor>& tint)
{
    // The key names each input that changes the pixels. The last number separates no tint from a
    // fully transparent one, whose colour digits are equal. Sizes count to two decimals, so widths
    // of 20.001 and 20.004 share a pixmap.
    const QString key
        = QString::asprintf("%llx %.2f %.2f %.2f %08x %d", static_cast<unsigned long long>(icon.cacheKey()),
            size.width(), size.height(), ratio, tint.value_or(Qt::transparent).rgba(), tint.has_value());
    static QHash<QString, QPixmap> prepared;
    if (const auto found = prepared.constFind(key); found != prepared.cend())
        return *found;

    // QIcon may return a smaller pixmap than asked for, which is why the size is fitted again
    // below instead of being taken as it is.
    QPixmap source = icon.pixmap(QSize(qCeil(size.width()), qCeil(size.height())), ratio);
    QSizeF fitted = source.deviceIndependentSize();
    if (!fitted.isEmpty())
        fitted.scale(size, Qt::KeepAspectRatio);
    // Sized in device pixels: a source twice as wide as high, fitted into 20 by 20 at ratio 2,
    // measures 20 by 10 and gets 40 by 20 pixels. The minimum of 1 keeps the pixmap valid and
    // transparent when the source is empty.
    QPixmap pixmap(qMax(1, qRound(fitted.width() * ratio)), qMax(1, qRound(fitted.height() * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    if (!source.isNull()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(QPointF(0, 0), fitted), source, QRectF(source.rect()));
        if (tint) {
            // SourceIn keeps the alpha already painted and replaces the colour, so the icon has to
            // be drawn first. With the default mode the fill would cover the whole rectangle.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(QRectF(QPointF(0, 0), fitted), *tint);
        }
    }
    // A full table is emptied as a whole, with no record of which entry is oldest; later paints
    // fill it again. It never holds more than 256 pixmaps.
    constexpr qsizetype mostPixmaps = 256;
    if (prepared.size() >= mostPixmaps)
        prepared.clear();
    prepared.insert(key, pixmap);
    return pixmap;
}

} // namespace

QIcon image(const ActionBinding& binding)
{
    switch (binding.kind) {
    case ActionBindingKind::app:
        return applicationIcon(binding.target);
    case ActionBindingKind::folder:
        return themeIcon({ "folder-symbolic", "folder" });
    case ActionBindingKind::url:
        return themeIcon({ "web-browser-symbolic", "applications-internet" });
    case ActionBindingKind::appGroup:
        return isLinkGroup(binding) ? themeIcon({ "web-browser-symbolic", "applications-internet" })
                                    : themeIcon({ "view-app-grid-symbolic", "view-grid-symbolic" });
    case ActionBindingKind::shellScript:
        return themeIcon({ "utilities-terminal-symbolic", "utilities-terminal" });
    case ActionBindingKind::builtInAction:
        // Deliberately null: paint() answers a null icon with the first character of the title it
        // is given.
        return {};
    }
    return {};
}

// The colour the icon is filled with. Nothing means that paint() leaves the icon's own colours, as
// it does for applications.
std::optional<QColor> badgeColor(const ActionBinding& binding)
{
    switch (binding.kind) {
    case ActionBindingKind::app:
        return std::nullopt;
    case ActionBindingKind::folder:
        return KeyGridStyle::systemBlue();
    case ActionBindingKind::url:
        return KeyGridStyle::systemTeal();
    case ActionBindingKind::builtInAction: {
        const ActionCatalogEntry* entry = ActionCatalog::entry(binding.target);
        // The entry is null when the catalogue does not know the target; such a binding still gets
        // a colour.
        return entry ? tintColour(entry->semanticTint) : KeyGridStyle::systemGray();
    }
    case ActionBindingKind::appGroup:
        return isLinkGroup(binding) ? KeyGridStyle::systemTeal() : KeyGridStyle::systemIndigo();
    case ActionBindingKind::shellScript:
        return KeyGridStyle::darkGray();
    }
    return std::nullopt;
}

void paint(QPainter& painter, const QRectF& rect, const QIcon& icon, const std::optional<QColor>& tint,
    const QString& fallbackTitle)
{
    if (rect.isEmpty())
        return;
    if (icon.isNull()) {
        painter.save();
        QFont font = painter.font();
        // A rectangle 20 high gives 12.4, rounded to a letter of 12 pixels. The minimum of 1 is
        // there because setPixelSize() does not accept 0.
        font.setPixelSize(std::max(1, qRound(rect.height() * 0.62)));
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(tint.value_or(QColor(Qt::white)));
        painter.drawText(rect, Qt::AlignCenter, firstGrapheme(fallbackTitle));
        painter.restore();
        return;
    }
    // Taken from the device being painted, so the pixmap matches the scale of the screen its
    // window is on; the application's ratio serves only when the painter has no device.
    const qreal ratio
        = painter.device() ? painter.device()->devicePixelRatioF() : qGuiApp->devicePixelRatio();
    const QPixmap pixmap = preparedPixmap(icon, rect.size(), ratio, tint);
    // The fitted pixmap can be smaller than the rectangle in one direction. One of 20 by 10 in a
    // 20 by 20 rectangle starts 5 below its top.
    const QSizeF drawn = pixmap.deviceIndependentSize();
    painter.drawPixmap(
        QPointF(rect.center().x() - drawn.width() / 2, rect.center().y() - drawn.height() / 2), pixmap);
}

} // namespace quorvel::KeyGridActionIcon
