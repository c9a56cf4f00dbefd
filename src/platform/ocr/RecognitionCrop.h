#pragma once

#include <QImage>
#include <QRect>

namespace quorvel {

// A grayscale crop made ready for the engine, which reads dark text on a light page best, with a
// margin of background around it and a line height of a few dozen pixels: a tight crop is framed
// with its own border colour, light text on a dark background is turned over, shades nearer the
// background than the ink (buttons, bars, selections) become background, lines cut in half by the
// crop's top or bottom edge are left out and small text is enlarged. It also counts the rows of
// text, which decide how the page is segmented.
class RecognitionCrop {
public:
    // Background added on each side, in pixels of the source.
    static constexpr int margin = 10;
    // Lines lower than this are enlarged, to about `readableLineHeight`.
    static constexpr int smallLineHeight = 20;
    static constexpr int readableLineHeight = 32;
    static constexpr double largestScale = 4.0;
    // Pixels an enlarged crop may have.
    static constexpr double largestArea = 12'000'000;

    explicit RecognitionCrop(const QImage& grayscale);

    const QImage& image() const { return m_image; }
    double scale() const { return m_scale; }
    // Rows of text, told apart by the background between them.
    int lineCount() const { return m_lineCount; }
    // Drawn without antialiasing, in the two shades of a bitmap font.
    bool isBitmapText() const { return m_bitmapText; }
    // A box in the prepared image, in the source's pixels, within the source.
    QRect toSource(const QRect& box) const;

private:
    QImage m_image;
    QSize m_sourceSize;
    double m_scale = 1.0;
    int m_lineCount = 0;
    bool m_bitmapText = false;
};

} // namespace quorvel
