#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

#include <functional>

namespace quorvel {

// A borderless, image-only button of the panel's toolbar. Its template image is drawn in the
// tint colour. While the pointer is over it, its own floating tip replaces the tooltip; its
// owner is told of hovering and of every press, so that the tip can follow or go away.
class PanelToolbarButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PanelToolbarButton(const QImage& templateImage, QWidget* parent = nullptr);

    // The text of the hover tip, the tooltip and the accessible name.
    QString hoverTitle() const { return m_hoverTitle; }
    void setHoverTitle(const QString& title);

    QColor tint() const { return m_tint; }
    void setTint(const QColor& tint);
    // The image's own description for assistive technology.
    void setImageDescription(const QString& description) { setAccessibleDescription(description); }

    QSize sizeHint() const override;

signals:
    void hoverChanged(PanelToolbarButton* button, bool isHovering);
    void interactionBegan();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_template;
    QImage m_tinted;
    QString m_hoverTitle;
    QColor m_tint;
};

} // namespace quorvel
