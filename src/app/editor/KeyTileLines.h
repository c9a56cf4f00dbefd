#pragma once

#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

namespace quorvel {

// Where the text lines of a settings key tile go around its icon, and at which size each is drawn.
// The icon never moves or shrinks: each line is as high as its text at its font, and a font too
// high for the room beside the icon (a taller default font, as a Chinese desktop has, or a Chinese
// title's fallback font) is drawn a pixel smaller at a time until its line fits.
class KeyTileLines {
public:
    struct Line {
        QFont font;
        QString text;
        QRectF rect;
    };

    KeyTileLines() = default;
    // `key`, `title` and `chord` carry the font each line asks for and its text; their rects are
    // ignored.
    KeyTileLines(QSize tile, Line key, Line title, Line chord);

    static QRectF iconRect(QSize tile);

    const Line& key() const { return m_key; }
    const Line& title() const { return m_title; }
    const Line& chord() const { return m_chord; }

private:
    Line m_key;
    Line m_title;
    Line m_chord;
};

} // namespace quorvel
