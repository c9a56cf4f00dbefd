/*
 * Draws an icon centred in a rect by way of a prepared pixmap. paint() works out the device's
 * pixel ratio and asks preparedPixmap() for the icon at that size and tint; the first request
 * renders, fits and stores it, and later ones are a lookup and a copy. The prepared pixmap has the
 * icon's proportions and not the rect's, so centring is left to paint().
 */
#include "app/editor/KeyTileIcon.h"

#include "app/panel/ActionIcon.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace quorvel::KeyTileIcon {
namespace {

QPixmap preparedPixmap(const QIcon& icon, QSizeF size, qreal ratio, const std::optional<QColor>& tint)
{
    // QIcon's cache key identifies the icon's contents, so a different icon cannot hit an old
    // entry. The flag at the end tells no tint from a fully transparent one, which have the same
    // colour value.
    const QString key
        = QString::asprintf("%llx %.2f %.2f %.2f %08x %d", static_cast<unsigned long long>(icon.cacheKey()),
            size.width(), size.height(), ratio, tint.value_or(Qt::transparent).rgba(), tint.has_value());
    static QHash<QString, QPixmap> prepared;
    if (const auto found = prepared.constFind(key); found != prepared.cend())
        return *found;

    const QSize requested(qCeil(size.width()), qCeil(size.height()));
    // QIcon may deliver a pixmap smaller than requested, which is why the result is measured and
    // scaled again below.
    const QPixmap source
        = tint ? ActionIcon::tintedPixmap(icon, requested, ratio, *tint) : icon.pixmap(requested, ratio);
    QSizeF fitted = source.deviceIndependentSize();
    // Enlarges or reduces to the biggest size that fits: a 20 x 10 source in a 40 x 40 box becomes
    // 40 x 20. An empty size is left alone, as it has no proportions to keep.
    if (!fitted.isEmpty())
        fitted.scale(size, Qt::KeepAspectRatio);
    // At least one pixel each way, so a source that came out null still gives a valid, transparent
    // pixmap. That result is cached as well.
    QPixmap pixmap(qMax(1, qRound(fitted.width() * ratio)), qMax(1, qRound(fitted.height() * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    if (!source.isNull()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(QPointF(0, 0), fitted), source, QRectF(source.rect()));
    }
    // Icons and tints come from short lists, so the cache stays small; the bound only guards
    // against a caller that varies them freely.
    constexpr qsizetype mostPixmaps = 256;
    if (prepared.size() >= mostPixmaps)
        prepared.clear();
    prepared.insert(key, pixmap);
    return pixmap;
}

} // namespace

void paint(QPainter& painter, const QRectF& rect, const QIcon& icon, const std::optional<QColor>& tint)
{
    // A null icon draws nothing, so the tile shows just its plate and letter.
    if (rect.isEmpty() || icon.isNull())
        return;
    // A painter without a device falls back to the application's highest screen ratio.
    const qreal ratio
        = painter.device() ? painter.device()->devicePixelRatioF() : qGuiApp->devicePixelRatio();
    const QPixmap pixmap = preparedPixmap(icon, rect.size(), ratio, tint);
    const QSizeF drawn = pixmap.deviceIndependentSize();
    // Uses the size in points, not pixels: the 40 x 20 example in a 40 x 40 rect starts 10 below
    // its top at any ratio.
    painter.drawPixmap(
        QPointF(rect.center().x() - drawn.width() / 2, rect.center().y() - drawn.height() / 2), pixmap);
}

} // namespace quorvel::KeyTileIcon
