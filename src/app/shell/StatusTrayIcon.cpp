/*
 * Draws the status icon into a pixmap from two inputs, the current look and the tone of the tray
 * behind it, and hands it to a QSystemTrayIcon. A new look arrives through apply and a new tone
 * through the backdrop's signal; either one redraws the icon with the last known value of the
 * other.
 */
#include "app/shell/StatusTrayIcon.h"

#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quorvel {
namespace {

// A wedge pointing down with a slightly sagging top edge and a rounded tip, in an 18-unit box.
QPainterPath wedgePath()
{
    QPainterPath path;
    path.moveTo(4.4, 3.4);
    path.cubicTo(7.5, 4.3, 10.5, 4.3, 13.6, 3.4);
    path.lineTo(9.7, 14.4);
    path.cubicTo(9.25, 15.2, 8.75, 15.2, 8.3, 14.4);
    path.closeSubpath();
    return path;
}

// Attention wins over the tone, so a failure has the same tint on light and dark trays.
QColor wedgeColour(bool attention, TrayBackdrop::Tone tone)
{
    return attention ? StatusTrayIcon::attentionColour : TrayBackdrop::foreground(tone);
}

} // namespace

StatusTrayIcon::StatusTrayIcon(QObject* parent)
    : QObject(parent)
{
    m_tray.setIcon(icon(m_look));
    m_tray.setToolTip(QStringLiteral("Ombril"));
    // This redraws directly instead of going through apply, which would return early because the
    // look itself has not changed.
    connect(&m_backdrop, &TrayBackdrop::toneChanged, this,
        [this](TrayBackdrop::Tone tone) { m_tray.setIcon(icon(m_look, tone)); });
    connect(&m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            emit leftClicked();
    });
}

void StatusTrayIcon::show()
{
    // The icon is shown first because the backdrop can only be sampled once a tray has embedded
    // the icon's window.
    m_tray.show();
    m_backdrop.refresh();
}

void StatusTrayIcon::setVisible(bool visible)
{
    m_tray.setVisible(visible);
}

void StatusTrayIcon::apply(const StatusItemPresentation& look)
{
    if (look == m_look)
        return;
    m_look = look;
    m_tray.setIcon(icon(look, m_backdrop.tone()));
    m_tray.setToolTip(look.tooltip.isEmpty() ? QStringLiteral("Ombril") : look.tooltip);
}

void StatusTrayIcon::setMenu(QMenu* menu)
{
    m_tray.setContextMenu(menu);
}

QIcon StatusTrayIcon::icon(const StatusItemPresentation& look, TrayBackdrop::Tone tone)
{
    constexpr int size = 64;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = wedgeColour(look.attentionTint, tone);
    using Mark = StatusItemPresentation::Mark;
    if (look.mark == Mark::recording || look.mark == Mark::paused) {
        // No wedge while recording: a dot and the elapsed minutes fill the icon.
        painter.setBrush(look.mark == Mark::paused ? QColor(150, 150, 150) : QColor(255, 59, 48));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(4, 4, 24, 24));
    } else {
        // The wedge is drawn in 18 units and scaled by 64 / 18, about 3.56, so its tip near y = 15
        // lands at about pixel 53. The reset returns to pixels for the text rectangle below.
        painter.scale(size / 18.0, size / 18.0);
        painter.fillPath(wedgePath(), colour);
        painter.resetTransform();
    }
    if (!look.text.trimmed().isEmpty()) {
        QFont font;
        font.setPixelSize(look.mark == Mark::badge ? 30 : 24);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(look.mark == Mark::badge ? QColor(255, 59, 48) : colour);
        painter.drawText(
            QRect(0, size / 2, size, size / 2), Qt::AlignRight | Qt::AlignBottom, look.text.trimmed());
    }
    // Painting must have ended before the pixmap is handed on to the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace quorvel
