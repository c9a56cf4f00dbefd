#pragma once

#include "core/lunar/CalendarDay.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QLabel;

namespace quorvel {

// One day of the calendar's grid: the day number above its lunar day, solar term or holiday.
// Today is filled with the accent; the selected day, unless it is today, gets an accent border.
class CalendarDayCell : public QWidget {
    Q_OBJECT

public:
    explicit CalendarDayCell(QWidget* parent = nullptr);

    void configure(const CalendarDay& day, bool selected);
    const QDateTime& date() const { return m_date; }
    QString dayText() const;
    QString subtitleText() const;
    QColor subtitleColour() const;
    bool isSelectedLook() const { return m_selected && !m_today; }
    bool isTodayLook() const { return m_today; }

signals:
    void selected(const QDateTime& day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_dayLabel;
    QLabel* m_subLabel;
    QDateTime m_date;
    bool m_selected = false;
    bool m_today = false;
};

} // namespace quorvel
