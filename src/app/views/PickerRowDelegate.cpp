/*
 * Sizes and paints three sorts of row: separators, section headers and ordinary items with an icon
 * and a title. sizeHint() and paint() test for them in the same order, separator first, so a row's
 * height fits what is drawn in it. Both read the item's data roles and the style option on each
 * call and keep nothing between calls.
 */
#include "app/views/PickerRowDelegate.h"

#include "app/views/ProductAppearance.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel {
namespace {

constexpr int iconSide = 20;

QFont sectionFont(const QFont& body)
{
    // The 11 is relative to a body size of 13: a 10-point list font gives about 8.5 points.
    QFont font = ProductAppearance::scaledFont(body, 11);
    font.setWeight(QFont::DemiBold);
    return font;
}

// An icon drawn as a shape in one colour, the way symbol images are tinted.
QPixmap tinted(const QPixmap& pixmap, const QColor& colour)
{
    QPixmap result(pixmap.size());
    // Set before the painter starts, so that source and copy share the same logical units.
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, pixmap);
    // SourceIn multiplies the fill colour by the alpha already drawn, so soft edges stay soft and
    // the empty background stays empty.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), colour);
    return result;
}

// How a combo box marks the separators it inserts.
bool isSeparator(const QModelIndex& index)
{
    return index.data(Qt::AccessibleDescriptionRole).toString() == QLatin1StringView("separator");
}

} // namespace

QSize PickerRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (isSeparator(index))
        return { option.rect.width(), separatorRowHeight };
    return { option.rect.width(), index.data(sectionRole).toBool() ? sectionRowHeight : rowHeight };
}

void PickerRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Each of the three ways out has its own restore(), so pen, font and render hint do not leak
    // into the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect bounds = option.rect;
    const QString title = index.data(Qt::DisplayRole).toString();
    if (isSeparator(index)) {
        painter->setPen(ProductAppearance::tertiaryLabelColour());
        const int y = bounds.center().y();
        painter->drawLine(bounds.left() + 6, y, bounds.right() - 6, y);
        painter->restore();
        return;
    }
    if (index.data(sectionRole).toBool()) {
        // The header text sits on the lower edge of its row.
        painter->setFont(sectionFont(option.font));
        painter->setPen(ProductAppearance::tertiaryLabelColour());
        const QRect text = bounds.adjusted(6, 0, -6, -3);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom,
            painter->fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
        painter->restore();
        return;
    }
    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    // A disabled row gets no highlight even when the view reports it as selected.
    const bool selected = enabled && option.state.testFlag(QStyle::State_Selected);
    if (selected) {
        QPainterPath highlight;
        highlight.addRoundedRect(QRectF(bounds).adjusted(1, 1, -1, -1), 5, 5);
        painter->fillPath(highlight, option.palette.color(QPalette::Highlight));
    }
    // In a 30-pixel row starting at 0, center().y() is 14, so the icon starts at 5 and leaves 5
    // pixels above and below.
    const QRect iconRect(bounds.left() + 4, bounds.center().y() - iconSide / 2 + 1, iconSide, iconSide);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull()) {
        // At a device pixel ratio of 2 this can be 40 by 40 pixels; the device-independent size
        // below brings it back to 20 by 20.
        QPixmap pixmap = icon.pixmap(QSize(iconSide, iconSide), painter->device()->devicePixelRatioF(),
            enabled ? QIcon::Normal : QIcon::Disabled);
        if (index.data(symbolIconRole).toBool())
            pixmap = tinted(pixmap,
                selected      ? option.palette.color(QPalette::HighlightedText)
                    : enabled ? ProductAppearance::secondaryLabelColour()
                              : ProductAppearance::tertiaryLabelColour());
        // Fits the icon into the square without distorting it: one of 16 by 8 is drawn 20 by 10, 5
        // pixels down.
        const QSize drawn
            = pixmap.deviceIndependentSize().toSize().scaled(iconRect.size(), Qt::KeepAspectRatio);
        painter->drawPixmap(QRect(iconRect.topLeft()
                                    + QPoint((iconSide - drawn.width()) / 2, (iconSide - drawn.height()) / 2),
                                drawn),
            pixmap);
    }
    // right() is the last pixel inside, hence the extra 1. For a row from 0 to 199 the icon ends
    // at 23 and the text runs from 32 to 193. A row without an icon keeps the same indent.
    const QRect text(
        iconRect.right() + 1 + 8, bounds.top(), bounds.right() - 6 - (iconRect.right() + 8), bounds.height());
    painter->setFont(option.font);
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
            : enabled        ? option.palette.color(QPalette::Text)
                             : option.palette.color(QPalette::Disabled, QPalette::Text));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
    painter->restore();
}

} // namespace quorvel
