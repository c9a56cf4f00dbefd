#pragma once

#include <QImage>
#include <QWidget>

namespace quorvel {

// The wide statistics tile beside the tray: tray icons are small squares, so the row of metrics
// shows in a frameless dock window of its own that never takes the focus. A click asks for the
// status menu.
class StatsTileDockWindow : public QWidget {
    Q_OBJECT

public:
    StatsTileDockWindow();

    // The image, drawn already in its final colours; a null image shows "…".
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

signals:
    void clicked();
    void paletteChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QImage m_image;
};

} // namespace quorvel
