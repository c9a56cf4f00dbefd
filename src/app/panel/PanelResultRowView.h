#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace quorvel {

// Draws one search result row: the key cap with the row's number or the binding's key, the
// binding's icon and its title, cut at the end when it does not fit.
class PanelResultRowView : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int rowHeight = 40;
    static constexpr int keyCapWidth = 26;
    static constexpr int keyCapHeight = 22;
    static constexpr int iconSize = 20;
    static constexpr int spacing = 12;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The selected row's fill and the numbered key caps' border.
    QColor accent { 133, 130, 232 };

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the parts of a row sit inside its rectangle; shared by painting and tests.
    struct Layout {
        QRect keyCap;
        QRect icon;
        QRect title;
    };
    static Layout layout(const QRect& row);
};

} // namespace quorvel
