/*
 * Shows a ready-made image in a frameless window that asks not to be given the focus, with a small
 * placeholder while the image is null. setImage() stores the image and fits the window to it, and
 * painting only reads what was stored. Clicks and palette changes go out as signals, for whoever
 * supplies the image to act on.
 */
#include "app/shell/StatsTileDockWindow.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quorvel {
namespace {

constexpr int placeholderWidth = 24;

} // namespace

StatsTileDockWindow::StatsTileDockWindow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("QuorvelStatsTile"));
    // Not "Ombril": that name is the tray icons'.
    setWindowTitle(QStringLiteral("ombril-stats-tile"));
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    // The window type reaches the window system only once the window exists.
    winId();
    setAttribute(Qt::WA_X11NetWmWindowTypeDock);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setImage(QImage());
}

void StatsTileDockWindow::setImage(const QImage& image)
{
    m_image = image;
    // Sizes are in logical pixels: an image of 200 by 44 with a ratio of 2 makes the window 100 by
    // 22, and a null one makes it 24 by 22.
    const QSize size = image.isNull() ? QSize(placeholderWidth, 22) : image.deviceIndependentSize().toSize();
    if (size != this->size())
        setFixedSize(size);
    update();
}

void StatsTileDockWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_image.isNull()) {
        painter.drawImage(QPointF(0, 0), m_image);
        return;
    }
    painter.setPen(palette().windowText().color());
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("…"));
}

void StatsTileDockWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit clicked();
}

void StatsTileDockWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        emit paletteChanged();
}

} // namespace quorvel
