/*
 * Paints a template image in one tint as a frameless button and reports pointer entry, exit and
 * presses to its owner. The tinted copy is rebuilt when the colour changes, and painting only
 * centres it. The ordinary tooltip is emptied on entry and restored on exit.
 */
#include "app/panel/PanelToolbarButton.h"

#include "app/panel/PanelToolbarGlyphs.h"
#include "app/views/DarkAppearanceColours.h"

#include <QPainter>

namespace quorvel {
namespace {

// Room around the 15-point image, so the pointer need not be exact.
constexpr int hitPadding = 3;

} // namespace

PanelToolbarButton::PanelToolbarButton(const QImage& templateImage, QWidget* parent)
    : QAbstractButton(parent)
    , m_template(templateImage)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setTint(DarkAppearanceColours::secondaryLabel());
}

void PanelToolbarButton::setHoverTitle(const QString& title)
{
    m_hoverTitle = title;
    setToolTip(title);
    setAccessibleName(title);
}

void PanelToolbarButton::setTint(const QColor& tint)
{
    // A null m_tinted forces a render even if the colour matches, so the first call builds the
    // image.
    if (tint == m_tint && !m_tinted.isNull())
        return;
    m_tint = tint;
    m_tinted = PanelToolbarGlyphs::tinted(m_template, tint);
    update();
}

QSize PanelToolbarButton::sizeHint() const
{
    const QSize image = m_template.deviceIndependentSize().toSize();
    // A 15 by 15 point image gives 21 by 21.
    return image + QSize(2 * hitPadding, 2 * hitPadding);
}

void PanelToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSizeF image = m_tinted.deviceIndependentSize();
    const QPointF origin((width() - image.width()) / 2, (height() - image.height()) / 2);
    painter.drawImage(origin, m_tinted);
}

void PanelToolbarButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // The floating tip takes over while the pointer is here; two tips at once would overlap.
    setToolTip(QString());
    emit hoverChanged(this, true);
}

void PanelToolbarButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setToolTip(m_hoverTitle);
    emit hoverChanged(this, false);
}

void PanelToolbarButton::mousePressEvent(QMouseEvent* event)
{
    // Sent before the base class handles the press, so the tip goes away at once rather than on
    // release.
    emit interactionBegan();
    QAbstractButton::mousePressEvent(event);
}

} // namespace quorvel
