#pragma once

#include "app/shell/TrayBackdrop.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

namespace quorvel {

class ClockWatching;

// The optional date item: a second tray icon with the day of the month drawn in it and the
// full label ("12/14 周一 · 冬月十五") as its tooltip. It refreshes itself at the next local
// midnight, so no timer runs more often than once a day, and whenever the wall clock jumped.
// It shares the status icon's backdrop: that one has long been embedded and looked at, while a
// date item switched on later would otherwise draw in the default strokes until its own first look.
class DateTrayIcon : public QObject {
    Q_OBJECT

public:
    // `clock` re-arms the midnight refresh after a resume, a set clock or a new time zone.
    explicit DateTrayIcon(ClockWatching& clock, TrayBackdrop& backdrop, QObject* parent = nullptr);

    void refresh();
    QString label() const { return m_label; }
    QIcon icon() const { return m_tray.icon(); }

signals:
    void clicked();

private:
    void scheduleNextRefresh();

    QSystemTrayIcon m_tray;
    TrayBackdrop& m_backdrop;
    QTimer m_midnight;
    QString m_label;
};

} // namespace quorvel
