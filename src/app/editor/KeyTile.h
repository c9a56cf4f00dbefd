#pragma once

#include "core/actions/ActionBinding.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QWidget>

#include <optional>

namespace quorvel {

// One square key of a keyboard-shaped grid: the key's icon on a coloured plate, its letter and
// optionally the action's short name; a free key shows only its letter, large. Every size derives
// from the side, so the same tile serves the panel grid and smaller choosers. The tile paints
// everything itself, so a click anywhere on it is a click on the tile.
class KeyTile : public QWidget {
    Q_OBJECT

public:
    explicit KeyTile(qreal side, QWidget* parent = nullptr);

    void configure(const QString& key, const std::optional<ActionBinding>& binding, bool showsActionName);
    // Tints the tile with the accent colour; each call brings the resting colour back 0.3 s later.
    void flash();
    // The small dot in the top-right corner; configure() leaves it alone.
    void setQuotaDot(const std::optional<QColor>& colour);

    static constexpr int flashMilliseconds = 300;

    // What the tile shows, for its owner and for tests.
    qreal side() const { return m_side; }
    QString key() const { return m_key; }
    QColor baseColour() const { return m_baseColour; }
    QColor backgroundColour() const { return m_backgroundColour; }
    QColor borderColour() const { return m_borderColour; }
    int cornerRadius() const;
    bool isBadgeVisible() const { return m_badgeColour.has_value(); }
    std::optional<QColor> badgeColour() const { return m_badgeColour; }
    QRectF badgeRect() const;
    bool isIconVisible() const { return m_showsIcon; }
    // Where an icon without a badge (an application's) may be drawn: 0.82 of the side, centred.
    QRectF iconBoxRect() const;
    QRectF iconRect() const;
    // White on a badge, the label colour for a drawing without one, none for an own icon.
    std::optional<QColor> iconTint() const;
    QString centerText() const { return m_showsIcon ? QString() : m_centerText; }
    QString keyText() const { return m_showsIcon ? m_keyText : QString(); }
    QString nameText() const { return m_nameText; }
    bool isNameVisible() const { return !m_nameText.isEmpty(); }
    qreal badgeLift() const { return m_badgeLift; }
    std::optional<QColor> quotaDotColour() const { return m_quotaDot; }

    QSize sizeHint() const override;

signals:
    void clicked(); // left button pressed
    void rightClicked(); // right button pressed

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    qreal scaled(qreal points) const; // a length given for a 48-point tile, at this tile's side
    void restoreBaseColour();

    qreal m_side;
    QString m_key;
    QColor m_baseColour;
    QColor m_backgroundColour;
    QColor m_borderColour;
    std::optional<QColor> m_badgeColour;
    bool m_showsIcon = false;
    QIcon m_icon;
    bool m_iconIsTemplate = false;
    QString m_centerText;
    QString m_keyText;
    QString m_nameText;
    qreal m_badgeLift = 0;
    std::optional<QColor> m_quotaDot;
    QFont m_centerFont;
    QFont m_keyFont;
    QFont m_nameFont;
};

} // namespace quorvel
