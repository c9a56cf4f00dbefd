/*
 * Computes the rects and final fonts of a tile's three text lines once, in the constructor. The
 * fixed icon rect splits the tile into room above for the key and room below shared by title and
 * chord. Fonts are shrunk first and the rects derived from them afterwards, because a line's
 * height depends on its final font.
 */
#include "app/editor/KeyTileLines.h"

#include "app/views/ElidingLabel.h"

namespace quorvel {
namespace {

constexpr qreal iconSide = 18;
constexpr qreal iconTop = 19;
constexpr qreal iconGap = 1;
constexpr qreal topMargin = 5;
constexpr qreal bottomMargin = 2;
// Width kept free at the right of the key line.
constexpr qreal statusDotRoom = 8 + 2;
// Below this a line stays as it is rather than becoming unreadable.
constexpr int smallestPixelSize = 6;

int heightOf(const KeyTileLines::Line& line)
{
    return ElidingLabel::lineHeight(line.font, line.text);
}

bool shrink(KeyTileLines::Line& line)
{
    // False tells the loops to stop. A font sized in points reports a pixel size of -1 and so is
    // left unchanged too.
    if (line.font.pixelSize() <= smallestPixelSize)
        return false;
    line.font.setPixelSize(line.font.pixelSize() - 1);
    return true;
}

} // namespace

KeyTileLines::KeyTileLines(QSize tile, Line key, Line title, Line chord)
    : m_key(std::move(key))
    , m_title(std::move(title))
    , m_chord(std::move(chord))
{
    const QRectF icon = iconRect(tile);
    // With these constants the key line has 19 - 1 - 5 = 13 pixels.
    const qreal keyRoom = icon.top() - iconGap - topMargin;
    while (heightOf(m_key) > keyRoom && shrink(m_key)) { }

    // The title and the chord share the room under the icon; the larger of the two gives first.
    const qreal lowerRoom = tile.height() - bottomMargin - (icon.bottom() + iconGap);
    // On a tile 62 high the shared room is 62 - 2 - 38 = 22. Equal font sizes shrink the title
    // first, so the two then take turns. When neither can shrink the loop ends, even if the lines
    // are still too high.
    while (heightOf(m_title) + heightOf(m_chord) > lowerRoom) {
        Line& larger = m_chord.font.pixelSize() > m_title.font.pixelSize() ? m_chord : m_title;
        Line& smaller = &larger == &m_title ? m_chord : m_title;
        if (!shrink(larger) && !shrink(smaller))
            break;
    }

    // On a tile 64 wide this leaves 64 - 6 - 6 - 10 = 42 for the key.
    m_key.rect = { 6, topMargin, tile.width() - 6 - 6 - statusDotRoom, qreal(heightOf(m_key)) };
    m_title.rect = { 5, icon.bottom() + iconGap, tile.width() - 10.0, qreal(heightOf(m_title)) };
    const qreal chordHeight = heightOf(m_chord);
    // Placed upwards from the bottom margin, so spare height ends up between title and chord.
    m_chord.rect = { 6, tile.height() - bottomMargin - chordHeight, tile.width() - 10.0, chordHeight };
}

QRectF KeyTileLines::iconRect(QSize tile)
{
    return { (tile.width() - iconSide) / 2, iconTop, iconSide, iconSide };
}

} // namespace quorvel
