/*
 * Draws one search result: a selection background, a key cap, an icon and an elided title, from
 * left to right. paint takes the rectangles from layout and the content from the model's roles,
 * without calling the base class's painting. Colours come from the option's palette and the shared
 * accent, and sizeHint gives each row the same height.
 */
#include "app/panel/PanelResultRowView.h"

#include "app/panel/ActionIcon.h"
#include "app/panel/PanelResultListModel.h"
#include "app/panel/PanelSearchPalette.h"
#include "core/panel/ResultRowKeyCap.h"

#include <QFontDatabase>
#include <QPainter>

namespace quorvel {
using DarkAppearanceColours::withAlpha;

// Places the parts from left to right, each starting one spacing after the one before.
// QRect::right() is the last column inside, hence the + 1: a cap at 10 with width 20 has right()
// 29 and ends at 30. The title takes what is left, down to zero in a narrow row instead of a
// negative width.
PanelResultRowView::Layout PanelResultRowView::layout(const QRect& row)
{
    const int middle = row.top() + row.height() / 2;
    Layout parts;
    parts.keyCap = QRect(row.left() + spacing, middle - keyCapHeight / 2, keyCapWidth, keyCapHeight);
    parts.icon = QRect(parts.keyCap.right() + 1 + spacing, middle - iconSize / 2, iconSize, iconSize);
    const int titleLeft = parts.icon.right() + 1 + spacing;
    parts.title = QRect(titleLeft, row.top(), qMax(0, row.right() + 1 - spacing - titleLeft), row.height());
    return parts;
}

void PanelResultRowView::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view uses the same painter for other rows, so pen, brush, fonts and render hint must be
    // put back by restore() at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette& palette = option.palette;
    const QColor text = palette.color(QPalette::WindowText);

    if (option.state & QStyle::State_Selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(accent, 0.85));
        // One pixel is left free above and below, so the highlight does not touch the neighbouring
        // rows.
        painter->drawRoundedRect(QRectF(option.rect).adjusted(0, 1, 0, -1), 8, 8);
    }

    const Layout parts = layout(option.rect);

    const QString keyCap = index.data(PanelResultListModel::keyCapTextRole).toString();
    const auto border = ResultRowKeyCap::Border(index.data(PanelResultListModel::keyCapBorderRole).toInt());
    if (border != ResultRowKeyCap::Border::none) {
        // Clears the accent brush a selected row has just set; the cap would otherwise be filled.
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(
            border == ResultRowKeyCap::Border::accent ? withAlpha(accent, 0.65) : withAlpha(text, 0.18), 1));
        // A one-pixel pen is centred on its path. Moved in by half a pixel, a left edge at 10 runs
        // along 10.5 and fills column 10 exactly instead of blurring across two.
        painter->drawRoundedRect(QRectF(parts.keyCap).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
    QFont capFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    capFont.setPointSizeF(13);
    capFont.setWeight(QFont::DemiBold);
    painter->setFont(capFont);
    painter->setPen(PanelSearchPalette::secondaryText(palette));
    painter->drawText(parts.keyCap, Qt::AlignCenter,
        QFontMetrics(capFont).elidedText(keyCap, Qt::ElideRight, parts.keyCap.width()));

    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Single-colour icons are tinted from the text colour to follow the palette; others keep their
    // own colours. The ratio asks for enough pixels on scaled screens.
    const QPixmap image = index.data(PanelResultListModel::symbolIconRole).toBool()
        ? ActionIcon::tintedPixmap(icon, parts.icon.size(), ratio, withAlpha(text, 0.85))
        : icon.pixmap(parts.icon.size(), ratio);
    // Never enlarged: a smaller image sits in the middle of its square.
    const QSizeF imageSize = QSizeF(image.size()) / image.devicePixelRatioF();
    // The target is in logical units and the source in pixels: a 32-pixel image at ratio 2 is
    // drawn 16 units wide.
    painter->drawPixmap(QRectF(QPointF(parts.icon.center())
                                - QPointF(imageSize.width(), imageSize.height()) / 2.0 + QPointF(0.5, 0.5),
                            imageSize),
        image, QRectF(image.rect()));

    QFont titleFont = option.font;
    titleFont.setPointSizeF(13);
    painter->setFont(titleFont);
    painter->setPen(text);
    const QString title = index.data(Qt::DisplayRole).toString();
    painter->drawText(parts.title, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, parts.title.width()));
    painter->restore();
}

QSize PanelResultRowView::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The width stays the base class's; the height is fixed whatever the font or icon.
    return { QStyledItemDelegate::sizeHint(option, index).width(), rowHeight };
}

} // namespace quorvel
