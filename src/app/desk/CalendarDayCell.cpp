/*
 * Shows one calendar day with two stacked labels and a painted background. configure takes the
 * day's data and may be called again at will, since it sets the texts, colours and flags anew;
 * paintEvent then draws from the flags alone. A left click reports the stored date through the
 * selected signal.
 */
#include "app/desk/CalendarDayCell.h"

#include "app/desk/CalculatorKeyButton.h"
#include "app/editor/KeyGridStyle.h"
#include "app/views/ProductAppearance.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quorvel {
namespace {

constexpr qreal cornerRadius = 6;
const QColor holidayRed(255, 69, 58);
const QColor solarTermOrange(255, 159, 10);

// Changes the text colour alone; the rest of the label's palette is kept.
void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

CalendarDayCell::CalendarDayCell(QWidget* parent)
    : QWidget(parent)
    , m_dayLabel(new QLabel(this))
    , m_subLabel(new QLabel(this))
{
    setMinimumWidth(56);
    setFixedHeight(50);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    m_dayLabel->setAlignment(Qt::AlignCenter);
    m_dayLabel->setFont(KeyGridStyle::systemFont(15, QFont::Medium));
    m_subLabel->setAlignment(Qt::AlignCenter);
    m_subLabel->setFont(KeyGridStyle::systemFont(9, QFont::Normal));
    // A long holiday name must not widen its column, so the label's width hint is ignored.
    m_subLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_dayLabel);
    layout->addWidget(m_subLabel);
    layout->addStretch(1);
}

void CalendarDayCell::configure(const CalendarDay& day, bool selected)
{
    m_date = day.date;
    m_selected = selected;
    m_today = day.isToday;
    m_dayLabel->setText(QString::number(day.gregorianDay));
    m_subLabel->setText(day.subtitle());
    const QColor label = palette().color(QPalette::WindowText);
    const QColor tertiary = ProductAppearance::tertiaryLabelColour();
    setTextColour(m_dayLabel, day.isCurrentMonth ? label : tertiary);
    QColor subtitle = tertiary;
    // In the current month a holiday's colour wins over a solar term's; days of neighbouring
    // months stay dim even on a holiday.
    if (day.isCurrentMonth)
        subtitle = day.holiday ? holidayRed
            : day.solarTerm    ? solarTermOrange
                               : ProductAppearance::secondaryLabelColour();
    setTextColour(m_subLabel, subtitle);
    // The flags affect only the painting, so a repaint has to be requested.
    update();
}

QString CalendarDayCell::dayText() const
{
    return m_dayLabel->text();
}

QString CalendarDayCell::subtitleText() const
{
    return m_subLabel->text();
}

QColor CalendarDayCell::subtitleColour() const
{
    return m_subLabel->palette().color(QPalette::WindowText);
}

void CalendarDayCell::paintEvent(QPaintEvent*)
{
    if (!m_today && !m_selected)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The inset is half the 1.5-pixel pen, which keeps the border from being cut off at the edges.
    path.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), cornerRadius, cornerRadius);
    if (m_today) {
        painter.fillPath(path, KeyGridStyle::withAlpha(CalculatorKeyButton::accentColour(), 0.22));
        return;
    }
    painter.setPen(QPen(CalculatorKeyButton::accentColour(), 1.5));
    painter.drawPath(path);
}

void CalendarDayCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit selected(m_date);
    QWidget::mousePressEvent(event);
}

} // namespace quorvel
