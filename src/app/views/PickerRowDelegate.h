#pragma once

#include <QStyledItemDelegate>

namespace quorvel {

// Draws the rows of a list of actions the way every picker shows them: section headers in small
// print on the left, then each action's icon and title, indented under its header. A symbol
// icon is painted in the secondary label colour (the highlight's text colour when selected), an
// application icon in its own colours. Pop-up buttons that list actions use it for their lists
// too, so it also draws their separators and their disabled items.
class PickerRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int rowHeight = 30;
    static constexpr int sectionRowHeight = 26;
    static constexpr int separatorRowHeight = 9;
    // Item data roles: a section header row, and a row whose icon is a one-colour symbol.
    static constexpr int sectionRole = Qt::UserRole + 100;
    static constexpr int symbolIconRole = Qt::UserRole + 101;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace quorvel
