/*
 * Computes tile positions and the overall size of a staggered key grid. Both take each row's start
 * from one indent table, so a tile's origin and the grid's width agree.
 */
#include "app/editor/KeyboardRowLayout.h"

#include <QtMath>

#include <array>

namespace quorvel::KeyboardRowLayout {

qreal rowIndentTiles(qsizetype row)
{
    static constexpr std::array<qreal, 4> indents { 0, 0.5, 0.85, 1.35 };
    return row >= 0 && row < qsizetype(indents.size()) ? indents[std::size_t(row)] : 0;
}

QPoint tileOrigin(qsizetype row, qsizetype column, QSize tileSize, qreal gap)
{
    // With 56-pixel tiles and a gap of 8 the pitch is 64, so row 1, column 2 starts at x = (0.5 +
    // 2) * 64 = 160 and y = 64.
    return { qRound((rowIndentTiles(row) + qreal(column)) * (tileSize.width() + gap)),
        qRound(qreal(row) * (tileSize.height() + gap)) };
}

QSize size(const QList<QStringList>& rows, QSize tileSize, qreal gap)
{
    qreal width = 0;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const qsizetype keys = rows[row].size();
        // An empty row adds no width, not even its indent, yet still counts towards the height.
        if (keys > 0)
            width = std::max(width,
                rowIndentTiles(row) * (tileSize.width() + gap) + qreal(keys) * tileSize.width()
                    + qreal(keys - 1) * gap);
    }
    const qsizetype count = rows.size();
    const qreal height = count > 0 ? qreal(count) * tileSize.height() + qreal(count - 1) * gap : 0;
    return { qCeil(width), qCeil(height) };
}

} // namespace quorvel::KeyboardRowLayout
