#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;

namespace quorvel {

class CalendarDayCell;

// One Gregorian month as six weeks from Monday, each day with its lunar day, solar term or
// holiday, and two lines about the selected day. Every date is a day in China time. The 42 cells
// are made once and only reconfigured. Main thread.
class CalendarWindow : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit CalendarWindow(Clock now = {}, QWidget* parent = nullptr);
    ~CalendarWindow() override;

    // Back to today's month with today selected, centred, in front.
    void present();

    void goToToday();
    void shiftMonth(int months);
    void select(const QDateTime& day);

    int displayedYear() const { return m_displayedYear; }
    int displayedMonth() const { return m_displayedMonth; }
    const QDateTime& selectedDate() const { return m_selectedDate; }
    QString monthTitle() const;
    QString summary() const;
    const QList<CalendarDayCell*>& cells() const { return m_cells; }

private:
    void buildContent();
    void reload();

    Clock m_now;
    int m_displayedYear = 2026;
    int m_displayedMonth = 1;
    QDateTime m_selectedDate;
    QLabel* m_monthLabel = nullptr;
    QLabel* m_summaryLabel = nullptr;
    QList<CalendarDayCell*> m_cells;
};

} // namespace quorvel
