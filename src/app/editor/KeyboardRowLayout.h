#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QStringList>

namespace quorvel {

// Where the tiles of a keyboard-shaped grid go: rows top to bottom, each row indented a little
// further than the one above, as the rows of a keyboard are. Frames are rounded to whole pixels.
namespace KeyboardRowLayout {

// The left indent of a row, in tile pitches (tile width plus gap); rows past the fourth start at 0.
qreal rowIndentTiles(qsizetype row);

QPoint tileOrigin(qsizetype row, qsizetype column, QSize tileSize, qreal gap);

// The smallest size holding every row: the widest row's indent and tiles, and all rows.
QSize size(const QList<QStringList>& rows, QSize tileSize, qreal gap);

} // namespace KeyboardRowLayout
} // namespace quorvel
