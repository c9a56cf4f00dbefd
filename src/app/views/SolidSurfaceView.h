#pragma once

#include <QWidget>

namespace quorvel {

// The opaque, rounded dark surface behind floating badges, heads-up displays, toolbars, pickers
// and the settings sidebar. Its colours are fixed, the same in every desktop theme.
class SolidSurfaceView : public QWidget {
    Q_OBJECT

public:
    enum class Style { sidebar, hud, window };

    explicit SolidSurfaceView(Style style = Style::hud, qreal cornerRadius = 0, QWidget* parent = nullptr);

    Style style() const { return m_style; }
    qreal surfaceCornerRadius() const { return m_cornerRadius; }
    QColor backgroundColour() const;
    // Transparent for the styles without a border.
    QColor borderColour() const;
    qreal borderWidth() const { return m_style == Style::hud ? 1 : 0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Style m_style;
    const qreal m_cornerRadius;
};

} // namespace quorvel
