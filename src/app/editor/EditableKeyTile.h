#pragma once

#include "app/editor/KeyTileLines.h"
#include "core/editor/KeyGridCell.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QWidget>

#include <optional>

namespace quorvel {

// One key of the settings key grid: the key's name, what it is bound to, the chord that reaches it
// outside the panel and a dot for the state of that global trigger. The tile paints everything
// itself, so a click anywhere on it is a click on the tile; only the dot has its own tooltip.
class EditableKeyTile : public QWidget {
    Q_OBJECT

public:
    explicit EditableKeyTile(QSize size, QWidget* parent = nullptr);

    void configure(const KeyGridCell& cell, bool selected);

    // What the tile shows, for its owner and for tests.
    QString keyText() const { return m_keyText; }
    QString titleText() const { return m_titleText; }
    QColor titleColour() const;
    QFont titleFont() const; // as drawn: smaller than asked when its line needs it
    QString chordText() const { return m_chordText; }
    bool isIconVisible() const { return m_showsIcon; }
    std::optional<QColor> iconTint() const { return m_iconTint; }
    std::optional<QColor> statusDotColour() const { return m_statusDotColour; }
    QString statusDotToolTip() const { return m_statusDotToolTip; }
    QColor backgroundColour() const { return m_backgroundColour; }
    QColor borderColour() const { return m_borderColour; }
    // The lines from the top: the key's name, the icon, the binding's title and, at the bottom,
    // the chord. The icon keeps its place and side; each text line is as high as its text needs at
    // the font it is drawn in (see KeyTileLines).
    QRectF keyRect() const;
    QRectF iconRect() const;
    QRectF titleRect() const;
    QRectF chordRect() const;
    QRectF statusDotRect() const;

    QSize sizeHint() const override { return m_size; }

signals:
    void clicked(); // left button pressed

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void layOutLines();

    QSize m_size;
    QString m_keyText;
    QString m_titleText;
    QString m_chordText;
    bool m_showsIcon = false;
    QIcon m_icon;
    std::optional<QColor> m_iconTint;
    std::optional<QColor> m_statusDotColour;
    QString m_statusDotToolTip;
    QColor m_backgroundColour;
    QColor m_borderColour;
    QFont m_keyFont;
    QFont m_titleFont;
    QFont m_chordFont;
    KeyTileLines m_lines;
};

} // namespace quorvel
