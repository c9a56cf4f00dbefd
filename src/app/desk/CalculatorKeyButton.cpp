/*
 * Paints a calculator key as a rounded plate with either an icon or the title centred on it, in
 * place of the style's own button drawing. The role chosen at construction fixes the font and the
 * colour family. The enter and leave handlers record hovering and request a repaint, and
 * paintEvent() asks plateColour() for the shade that fits the current state.
 */
#include "app/desk/CalculatorKeyButton.h"

#include "app/editor/KeyGridStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace quorvel {
namespace {

constexpr qreal cornerRadius = 10;
constexpr int minimumSide = 44;

QColor blended(const QColor& from, const QColor& toward, qreal amount)
{
    return QColor::fromRgbF(from.redF() + (toward.redF() - from.redF()) * amount,
        from.greenF() + (toward.greenF() - from.greenF()) * amount,
        from.blueF() + (toward.blueF() - from.blueF()) * amount);
}

} // namespace

CalculatorKeyButton::CalculatorKeyButton(const QString& title, Role role, QWidget* parent)
    : QPushButton(title, parent)
    , m_role(role)
{
    // Clicking a key leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(minimumSide, minimumSide);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFont(role == Role::number ? KeyGridStyle::monospacedSystemFont(17, QFont::Medium)
                                 : KeyGridStyle::systemFont(17, QFont::DemiBold));
    setAttribute(Qt::WA_Hover);
}

QColor CalculatorKeyButton::accentColour()
{
    return QColor::fromRgbF(0.52f, 0.51f, 0.91f);
}

QColor CalculatorKeyButton::plateColour() const
{
    // Pressed wins over hovered. The value indexes the opacity arrays below, so a number key held
    // under the pointer gets 0.16, not 0.11.
    const int state = isDown() ? 2 : m_hovered ? 1 : 0;
    const QColor label = palette().color(QPalette::WindowText);
    const QColor accent = accentColour();
    switch (m_role) {
    case Role::number:
        return KeyGridStyle::withAlpha(label, std::array { 0.075, 0.11, 0.16 }[state]);
    case Role::utility:
        return KeyGridStyle::withAlpha(label, std::array { 0.11, 0.15, 0.20 }[state]);
    case Role::operatorKey:
        return KeyGridStyle::withAlpha(accent, std::array { 0.18, 0.25, 0.31 }[state]);
    case Role::equals:
        if (state == 1)
            return blended(accent, Qt::white, 0.08);
        if (state == 2)
            return blended(accent, Qt::black, 0.14);
        return accent;
    }
    return accent;
}

void CalculatorKeyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(plate, plateColour());
    // An icon replaces the title, which is then not drawn at all.
    if (!icon().isNull()) {
        const QSize size = iconSize();
        icon().paint(
            &painter, QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
        return;
    }
    painter.setPen(m_role == Role::equals ? QColor(Qt::white) : palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void CalculatorKeyButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void CalculatorKeyButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

} // namespace quorvel
