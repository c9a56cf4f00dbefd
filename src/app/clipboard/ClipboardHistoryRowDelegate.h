#pragma once

#include <QHash>
#include <QIcon>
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

private:
    // A style's fallback icon is a new one on every call, and each new icon leaves its drawn
    // pixmaps in the global pixmap cache: one icon per kind, kept, draws every row.
    const QIcon& symbol(int kind) const;

    mutable QHash<int, QIcon> m_symbols;
};

} // namespace quorvel
