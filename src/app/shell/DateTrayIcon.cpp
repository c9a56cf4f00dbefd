#include "app/shell/DateTrayIcon.h"

#include "core/foundation/ClockWatching.h"
#include "core/shell/MenuBarDate.h"

#include <QDateTime>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QTimeZone>

namespace quorvel {

DateTrayIcon::DateTrayIcon(ClockWatching& clock, TrayBackdrop& backdrop, QObject* parent)
    : QObject(parent)
    , m_backdrop(backdrop)
{
    connect(&clock, &ClockWatching::clockChanged, this, &DateTrayIcon::refresh);
    m_midnight.setSingleShot(true);
    m_midnight.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_midnight, &QTimer::timeout, this, &DateTrayIcon::refresh);
    connect(&m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            emit clicked();
    });
    connect(&m_backdrop, &TrayBackdrop::toneChanged, this, &DateTrayIcon::refresh);
    refresh();
    m_tray.show();
    // The tray moves the icons beside the new one: a look confirms the tone once it settled.
    m_backdrop.refresh();
}

void DateTrayIcon::refresh()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_label = MenuBarDate::label(now, QTimeZone::systemTimeZone());
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPixelSize(38);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(TrayBackdrop::foreground(m_backdrop.tone()));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(now.date().day()));
    painter.end();
    m_tray.setIcon(QIcon(pixmap));
    m_tray.setToolTip(m_label);
    scheduleNextRefresh();
}

void DateTrayIcon::scheduleNextRefresh()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0));
    // A second late, so the new day has surely begun. The timer is monotonic: a suspend or a
    // clock change is caught by the clock watcher, which refreshes (and re-arms) at once.
    m_midnight.start(std::max<qint64>(1000, now.msecsTo(midnight) + 1000));
}

} // namespace quorvel
