#pragma once

#include "core/expiry/FreeTextDateDetector.h"

#include <functional>

namespace quorvel {

// Reads a month and a day without a year: English month names ("March 5", "Mar. 5th",
// "5 March") and Chinese "3月5日". The year is the one that puts the day nearest to today, so
// "Jan 3" read in late December is early next year.
class MonthDayDateDetector final : public FreeTextDateDetector {
public:
    using Today = std::function<QDate()>;
    // By default today is the system's current date.
    explicit MonthDayDateDetector(Today today = &QDate::currentDate);

    QList<Detected> detect(QStringView text) const override;

private:
    QDate nearest(int month, int day, QDate today) const;
    Today m_today;
};

} // namespace quorvel
