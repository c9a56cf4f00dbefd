/*
 * Draws a row in layers: the style's background, the thumbnail or kind symbol at the left, the
 * badge and shortcut from the right edge inwards, and last the text in the width that remains. The
 * content comes from the model's roles. Each metadata part drawn moves the right limit further
 * left, so the order of drawing decides the layout.
 */
#include "app/clipboard/ClipboardHistoryRowDelegate.h"

#include "app/clipboard/ClipboardHistoryListModel.h"
#include "core/clipboard/ClipboardItemKind.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace quorvel {
namespace {
constexpr int imageLeading = 4;
constexpr int textLeading = 8;
constexpr int metadataTrailing = 6;
constexpr int metadataSpacing = 6;

// The font comes in by value, so the option's own font keeps its size for the row text drawn last.
QFont withPointSize(QFont font, int points, QFont::Weight weight)
{
    font.setPointSize(points);
    font.setWeight(weight);
    return font;
}

} // namespace

QIcon ClipboardHistoryRowDelegate::kindSymbol(int kind)
{
    // The desktop's icon theme when it has the symbol; the style's own drawing otherwise.
    const auto themed = [](const char* name, QStyle::StandardPixmap fallback) {
        const QString themeName = QString::fromLatin1(name);
        return QIcon::hasThemeIcon(themeName) ? QIcon::fromTheme(themeName)
                                              : QApplication::style()->standardIcon(fallback);
    };
    // The kind arrives as a plain int from a model role. Text, and a number that matches no case,
    // both end at the generic text symbol.
    switch (static_cast<ClipboardItemKind>(kind)) {
    case ClipboardItemKind::fileURL:
        return themed("folder-documents", QStyle::SP_DirIcon);
    case ClipboardItemKind::image:
        return themed("image-x-generic", QStyle::SP_FileDialogContentsView);
    case ClipboardItemKind::text:
        break;
    }
    return themed("text-x-generic", QStyle::SP_FileIcon);
}

// The reference points into the hash and a later insertion may invalidate it, so use it at once,
// as paint does, and do not keep it.
const QIcon& ClipboardHistoryRowDelegate::symbol(int kind) const
{
    auto found = m_symbols.find(kind);
    if (found == m_symbols.end())
        found = m_symbols.insert(kind, kindSymbol(kind));
    return *found;
}

// Digits 7 wide give 7 + 8 = 15, raised to 20, a circle; digits 14 wide give 22. The font must
// match the one paint sets for the number, or the padding comes out wrong.
int ClipboardHistoryRowDelegate::badgeWidth(const QFont& font, int ordinal)
{
    const QFontMetrics metrics(withPointSize(font, 10, QFont::DemiBold));
    return std::max(badgeHeight, metrics.horizontalAdvance(QString::number(ordinal)) + 8);
}

QSize ClipboardHistoryRowDelegate::sizeHint(
    const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return { QStyledItemDelegate::sizeHint(option, index).width(), rowHeight };
}

void ClipboardHistoryRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // initStyleOption fills in text and icon from the model, so they are cleared after it, not
    // before. Otherwise the style would draw its own text and icon beneath the ones painted here.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = {};
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // In a 48 high cell with its top at 0, center().y() rounds down to 23. The image then starts
    // at 23 - 18 + 1 = 6, which leaves 6 pixels above and below.
    const QRect cell = option.rect;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    const QColor textColour = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QColor secondary = textColour;
    secondary.setAlphaF(0.6F);

    // The image, or the kind symbol until a thumbnail arrived (and when none can).
    const QRect imageRect(
        cell.left() + imageLeading, cell.center().y() - imageSide / 2 + 1, imageSide, imageSide);
    const QImage thumbnail = index.data(ClipboardHistoryListModel::ThumbnailRole).value<QImage>();
    if (!thumbnail.isNull()) {
        // A 1920 × 1080 thumbnail becomes 36 × 20. The rounded clip follows this fitted size, not
        // the 36 × 36 square.
        const QSize fitted = thumbnail.size().scaled(imageRect.size(), Qt::KeepAspectRatio);
        const QRect target(imageRect.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted);
        QPainterPath clip;
        clip.addRoundedRect(target, 4, 4);
        painter->setClipPath(clip);
        painter->drawImage(target, thumbnail);
        // Left on, the clip would also cut away the badge, shortcut and text drawn next.
        painter->setClipping(false);
    } else {
        symbol(index.data(ClipboardHistoryListModel::KindRole).toInt())
            .paint(painter, imageRect.adjusted(6, 6, -6, -6), Qt::AlignCenter,
                selected ? QIcon::Selected : QIcon::Normal);
    }

    // From the trailing edge: the badge, then the shortcut before it.
    int trailing = cell.right() - metadataTrailing;
    const int ordinal = index.data(ClipboardHistoryListModel::OrdinalRole).toInt();
    // A missing value converts to 0 and counts as no badge; the shortcut then starts at the edge
    // itself.
    if (ordinal > 0) {
        const int width = badgeWidth(option.font, ordinal);
        const QRectF badge(trailing - width, cell.center().y() - badgeHeight / 2.0 + 1, width, badgeHeight);
        QColor fill = palette.color(QPalette::Active, QPalette::Highlight);
        fill.setAlphaF(0.92F);
        painter->setBrush(fill);
        painter->setPen(QPen(QColor(255, 255, 255, 46), 1));
        // Half a pixel inwards keeps the 1 wide outline inside the badge's rectangle.
        painter->drawRoundedRect(badge.adjusted(0.5, 0.5, -0.5, -0.5), badgeHeight / 2.0, badgeHeight / 2.0);
        painter->setFont(withPointSize(option.font, 10, QFont::DemiBold));
        painter->setPen(palette.color(QPalette::Active, QPalette::HighlightedText));
        painter->drawText(badge.translated(0, -0.5), Qt::AlignCenter, QString::number(ordinal));
        trailing -= width + metadataSpacing;
    }
    const QString shortcut = index.data(ClipboardHistoryListModel::ShortcutRole).toString();
    if (!shortcut.isEmpty()) {
        const QFont font = withPointSize(option.font, 10, QFont::Normal);
        const int width = QFontMetrics(font).horizontalAdvance(shortcut);
        painter->setFont(font);
        painter->setPen(secondary);
        painter->drawText(QRect(trailing - width, cell.top(), width, cell.height()),
            Qt::AlignVCenter | Qt::AlignLeft, shortcut);
        trailing -= width + metadataSpacing;
    }

    const int textLeft = imageRect.right() + 1 + textLeading;
    // The clamp keeps the width from turning negative when the metadata uses up a narrow row.
    const QRect textRect(textLeft, cell.top(), std::max(0, trailing - 2 - textLeft), cell.height());
    painter->setFont(option.font);
    painter->setPen(textColour);
    const QString text = option.fontMetrics.elidedText(
        index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
    painter->restore();
}

} // namespace quorvel
