/*
 * Shows a month grid driven by three values: the displayed year, the displayed month and the
 * selected date. The navigation buttons and the cells' clicks change these values, and reload then
 * refreshes the title, the cells and the summary from them. The clock is a function, asked
 * whenever today is needed, so the mark for today follows it at each reload.
 */
#include "app/desk/CalendarWindow.h"

#include "app/desk/CalendarDayCell.h"
#include "app/editor/KeyGridStyle.h"
#include "app/views/ProductAppearance.h"
#include "app/views/WindowPlacement.h"
#include "core/l10n/L10n.h"
#include "core/lunar/CalendarGrid.h"
#include "core/lunar/CalendarSummary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace quorvel {
namespace {

constexpr int margin = 16;
// Monday comes first, in line with the order of the grid's days.
constexpr std::array<const char16_t*, 7> weekdayHeaders = { u"一", u"二", u"三", u"四", u"五", u"六", u"日" };

} // namespace

CalendarWindow::CalendarWindow(Clock now, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    setObjectName(QStringLiteral("calendarWindow"));
    setWindowTitle(L10n::tr(L10nKey::menuCalendar));
    ProductAppearance::applyDark(this);
    resize(460, 460);
    buildContent();
    // Needs the labels and cells from buildContent, because it ends in reload.
    goToToday();
}

CalendarWindow::~CalendarWindow() = default;

void CalendarWindow::buildContent()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(margin, margin, margin, margin);
    root->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* previous = new QPushButton(QStringLiteral("‹"), this);
    previous->setObjectName(QStringLiteral("calendarPrevious"));
    m_monthLabel = new QLabel(this);
    m_monthLabel->setAlignment(Qt::AlignCenter);
    m_monthLabel->setFont(KeyGridStyle::systemFont(16, QFont::DemiBold));
    auto* next = new QPushButton(QStringLiteral("›"), this);
    next->setObjectName(QStringLiteral("calendarNext"));
    auto* today = new QPushButton(L10n::tr(L10nKey::calendarToday), this);
    today->setObjectName(QStringLiteral("calendarToday"));
    connect(previous, &QPushButton::clicked, this, [this] { shiftMonth(-1); });
    connect(next, &QPushButton::clicked, this, [this] { shiftMonth(1); });
    connect(today, &QPushButton::clicked, this, &CalendarWindow::goToToday);
    header->addWidget(previous);
    header->addWidget(m_monthLabel, 1);
    header->addWidget(next);
    header->addWidget(today);
    root->addLayout(header);
    root->addSpacing(14);

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int column = 0; column < 7; ++column) {
        auto* label = new QLabel(QString::fromUtf16(weekdayHeaders[column]), this);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(KeyGridStyle::systemFont(11, QFont::Medium));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ProductAppearance::secondaryLabelColour());
        label->setPalette(palette);
        grid->addWidget(label, 0, column);
        grid->setColumnStretch(column, 1);
    }
    for (int i = 0; i < CalendarGrid::cellCount; ++i) {
        auto* cell = new CalendarDayCell(this);
        connect(cell, &CalendarDayCell::selected, this, [this](const QDateTime& day) { select(day); });
        // Row 0 holds the weekday names, so cell 8 lands in row 2, column 1. m_cells keeps the
        // same order, which lets reload match days to cells by index.
        grid->addWidget(cell, 1 + i / 7, i % 7);
        m_cells.append(cell);
    }
    root->addLayout(grid);
    root->addSpacing(14);
    root->addStretch(1);

    m_summaryLabel = new QLabel(this);
    m_summaryLabel->setObjectName(QStringLiteral("calendarSummary"));
    m_summaryLabel->setWordWrap(true);
    m_summaryLabel->setFont(KeyGridStyle::systemFont(12, QFont::Normal));
    QPalette palette = m_summaryLabel->palette();
    palette.setColor(QPalette::WindowText, ProductAppearance::secondaryLabelColour());
    m_summaryLabel->setPalette(palette);
    root->addWidget(m_summaryLabel);
}

// Each call drops the earlier month and selection and centres the window again, even if it is
// already open.
void CalendarWindow::present()
{
    goToToday();
    WindowPlacement::centreOnWorkScreen(*this);
    WindowPlacement::showInFront(*this);
}

void CalendarWindow::goToToday()
{
    const QDateTime now = m_now();
    // The date is taken in the calendar's zone: 17:00 UTC on 31 March is already 1 April in China,
    // so April is shown. An invalid time falls back to January 2026.
    const QDate today = now.toTimeZone(CalendarGrid::timeZone()).date();
    m_displayedYear = today.isValid() ? today.year() : 2026;
    m_displayedMonth = today.isValid() ? today.month() : 1;
    m_selectedDate = CalendarGrid::startOfDay(now);
    reload();
}

// Carries over year ends in both directions and by any number of months: March 2026 moved by −15
// gives month −12, then 0, then 12, which is December 2024. The selection is kept, so the summary
// still describes it when its cell is out of view.
void CalendarWindow::shiftMonth(int months)
{
    int month = m_displayedMonth + months;
    int year = m_displayedYear;
    while (month > 12) {
        month -= 12;
        ++year;
    }
    while (month < 1) {
        month += 12;
        --year;
    }
    m_displayedYear = year;
    m_displayedMonth = month;
    reload();
}

// Selecting a day of a neighbouring month does not turn the page.
void CalendarWindow::select(const QDateTime& day)
{
    m_selectedDate = CalendarGrid::startOfDay(day);
    reload();
}

QString CalendarWindow::monthTitle() const
{
    return m_monthLabel->text();
}

QString CalendarWindow::summary() const
{
    return m_summaryLabel->text();
}

void CalendarWindow::reload()
{
    const QList<CalendarDay> days = CalendarGrid::make(m_displayedYear, m_displayedMonth, m_now());
    m_monthLabel->setText(CalendarSummary::monthTitle(m_displayedYear, m_displayedMonth));
    // The selected look depends on an exact match of the two times, which is why m_selectedDate is
    // always reduced to the start of its day. The double bound keeps the index inside both lists.
    for (qsizetype i = 0; i < days.size() && i < m_cells.size(); ++i)
        m_cells[i]->configure(days[i], days[i].date == m_selectedDate);
    m_summaryLabel->setText(CalendarSummary::text(m_selectedDate));
}

} // namespace quorvel
