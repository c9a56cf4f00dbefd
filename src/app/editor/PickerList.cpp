#include "app/editor/PickerList.h"

#include "app/views/ProductAppearance.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace quorvel {
namespace {

constexpr int sectionRole = Qt::UserRole + 100;
constexpr int symbolIconRole = Qt::UserRole + 101;
constexpr int iconSide = 20;

QFont sectionFont(const QFont& body)
{
    QFont font = ProductAppearance::scaledFont(body, 11);
    font.setWeight(QFont::DemiBold);
    return font;
}

// An icon drawn as a shape in one colour, the way symbol images are tinted.
QPixmap tinted(const QPixmap& pixmap, const QColor& colour)
{
    QPixmap result(pixmap.size());
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), colour);
    return result;
}

class PickerRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool section = index.data(sectionRole).toBool();
        return { option.rect.width(), section ? PickerList::sectionRowHeight : PickerList::rowHeight };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect bounds = option.rect;
        const QString title = index.data(Qt::DisplayRole).toString();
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
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        if (selected) {
            QPainterPath highlight;
            highlight.addRoundedRect(QRectF(bounds).adjusted(1, 1, -1, -1), 5, 5);
            painter->fillPath(highlight, option.palette.color(QPalette::Highlight));
        }
        const QRect iconRect(bounds.left() + 4, bounds.center().y() - iconSide / 2 + 1, iconSide, iconSide);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull()) {
            QPixmap pixmap = icon.pixmap(QSize(iconSide, iconSide), painter->device()->devicePixelRatioF());
            if (index.data(symbolIconRole).toBool())
                pixmap = tinted(pixmap,
                    selected ? option.palette.color(QPalette::HighlightedText)
                             : ProductAppearance::secondaryLabelColour());
            const QSize drawn
                = pixmap.deviceIndependentSize().toSize().scaled(iconRect.size(), Qt::KeepAspectRatio);
            painter->drawPixmap(
                QRect(iconRect.topLeft()
                        + QPoint((iconSide - drawn.width()) / 2, (iconSide - drawn.height()) / 2),
                    drawn),
                pixmap);
        }
        const QRect text(iconRect.right() + 1 + 8, bounds.top(), bounds.right() - 6 - (iconRect.right() + 8),
            bounds.height());
        painter->setFont(option.font);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
        painter->restore();
    }
};

} // namespace

PickerList::PickerList(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new PickerRowDelegate(this));
    setUniformItemSizes(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::StyledPanel);
    setTextElideMode(Qt::ElideRight);
}

QListWidgetItem* PickerList::addSectionRow(const QString& title)
{
    auto* item = new QListWidgetItem(title, this);
    // Not enabled: the keyboard steps over it and the mouse cannot select it.
    item->setFlags(Qt::NoItemFlags);
    item->setData(sectionRole, true);
    return item;
}

QListWidgetItem* PickerList::addRow(const QString& title, const QIcon& icon, bool isSymbolIcon)
{
    auto* item = new QListWidgetItem(icon, title, this);
    item->setData(symbolIconRole, isSymbolIcon);
    item->setData(Qt::AccessibleTextRole, title);
    return item;
}

bool PickerList::isSectionRow(int row) const
{
    const QListWidgetItem* found = item(row);
    return found && found->data(sectionRole).toBool();
}

void PickerList::selectAdjacentRow(int step)
{
    const int rows = count();
    int row = currentItem() && currentItem()->isSelected() ? currentRow() + step : (step > 0 ? 0 : rows - 1);
    while (row >= 0 && row < rows && isSectionRow(row))
        row += step;
    if (row < 0 || row >= rows)
        return;
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    // Keep a section's header in view together with its first row.
    if (row > 0 && isSectionRow(row - 1))
        scrollToItem(item(row - 1));
    scrollToItem(item(row));
}

} // namespace quorvel
