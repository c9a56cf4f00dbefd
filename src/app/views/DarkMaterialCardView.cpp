/*
 * Builds a dark rounded card from three stacked child widgets, and paints the choice buttons meant
 * to stand on one. The card has no layout for its layers: it stretches them to its own size on
 * resizing and cuts the corners with a mask. A button holds two independent flags, for the pointer
 * and for the keyboard; a change to either schedules a repaint, which reads them together through
 * isHighlighted().
 */
#include "app/views/DarkMaterialCardView.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace quorvel {

DarkMaterialCardView::DarkMaterialCardView(qreal cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_contentView(new QWidget(this))
    , m_effectView(new QWidget(this))
    , m_tintView(new QWidget(this))
    , m_cornerRadius(cornerRadius)
{
    m_effectView->setAutoFillBackground(true);
    QPalette material = m_effectView->palette();
    material.setColor(QPalette::Window, QColor(28, 28, 30, 235));
    m_effectView->setPalette(material);
    m_tintView->setAutoFillBackground(true);
    QPalette tint = m_tintView->palette();
    tint.setColor(QPalette::Window, QColor(255, 255, 255, 10));
    m_tintView->setPalette(tint);
    // Material at the back, tint over it, content on top.
    m_effectView->lower();
    m_contentView->raise();
}

void DarkMaterialCardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* view : { m_effectView, m_tintView, m_contentView })
        view->setGeometry(rect());
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    // A mask either keeps a pixel or drops it, so the corners are not smoothed. It clips the
    // children too, and depends on the size, hence its renewal here.
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

DarkMaterialChoiceButton::DarkMaterialChoiceButton(const QString& title, const QIcon& icon, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_icon(icon)
{
    setAttribute(Qt::WA_Hover);
    setAccessibleName(title);
}

void DarkMaterialChoiceButton::setKeyboardSelected(bool selected)
{
    m_keyboardSelected = selected;
    update();
}

void DarkMaterialChoiceButton::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void DarkMaterialChoiceButton::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void DarkMaterialChoiceButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the button and let go outside chooses nothing.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

QSize DarkMaterialChoiceButton::sizeHint() const
{
    // Must agree with paintEvent(): 12 of margin on both sides makes 24, and an icon adds 18 plus
    // a gap of 6, making 48. A title 100 wide thus asks for 124, or 148 with an icon.
    return { fontMetrics().horizontalAdvance(m_title) + (m_icon.isNull() ? 24 : 48), 32 };
}

void DarkMaterialChoiceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), 6, 6);
    // Lit, the white fill has alpha 26 of 255; otherwise alpha 0, which leaves the card showing
    // through.
    painter.fillPath(background, QColor(255, 255, 255, isHighlighted() ? qRound(255 * 0.1) : 0));
    QRect text = rect().adjusted(12, 0, -12, 0);
    if (!m_icon.isNull()) {
        m_icon.paint(&painter, QRect(text.left(), (height() - 18) / 2, 18, 18));
        text.setLeft(text.left() + 24);
    }
    painter.setPen(
        isHighlighted() ? palette().color(QPalette::WindowText) : palette().color(QPalette::PlaceholderText));
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, m_title);
}

} // namespace quorvel
