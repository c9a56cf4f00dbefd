#pragma once

#include <QStyledItemDelegate>

namespace quorvel {

// Paints one history row: the kind symbol or the image thumbnail (36 × 36, rounded), the row
// text cut at the tail, then at the trailing edge the Ctrl shortcut and the pick-order badge.
class ClipboardHistoryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int rowHeight = 48;
    static constexpr int imageSide = 36;
    static constexpr int badgeHeight = 20;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // At least 20 wide; wider only when the number and its padding need it.
    static int badgeWidth(const QFont& font, int ordinal);
    static QIcon kindSymbol(int kind);
};

} // namespace quorvel
