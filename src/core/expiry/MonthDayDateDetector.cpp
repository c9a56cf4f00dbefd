/*
 * Finds dates without a year by running each pattern of a fixed table over the text, turning the
 * captured month and day into numbers and letting nearest() choose the year. Results come in table
 * order, not text order, and may overlap: "5 March 7" gives March 7 from the first row and March 5
 * from the second.
 */
#include "core/expiry/MonthDayDateDetector.h"

#include "core/expiry/ExpiryEmailText.h"
#include "core/expiry/IcuRegex.h"

#include <QDate>

namespace quorvel {
namespace {

struct Row {
    IcuRegex pattern;
    int monthGroup;
    int dayGroup;
    bool numericMonth = false;
};

const std::vector<Row>& rows()
{
    static const std::vector<Row> table = [] {
        std::vector<Row> built;
        const QString month = QStringLiteral("(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)[a-z]*\\.?");
        const QString day = QStringLiteral("(\\d{1,2})(?:st|nd|rd|th)?");
        // The lookahead keeps years and times from passing as days: in "March 2025" neither "20"
        // nor "2" may be followed by another digit.
        built.push_back({ IcuRegex(QStringLiteral("(?i)\\b") + month + QStringLiteral("\\s+") + day
                              + QStringLiteral("(?![\\d:])")),
            1, 2 });
        // The lookbehind refuses the tail of a longer number, such as the 30 in "10:30 March".
        built.push_back({ IcuRegex(QStringLiteral("(?i)(?<![\\d.:/-])\\b") + day
                              + QStringLiteral("(?:\\s+of)?\\s+") + month + QStringLiteral("(?![a-z])")),
            2, 1 });
        built.push_back(
            { IcuRegex(QStringLiteral("(?<!\\d)(\\d{1,2})\\s*月\\s*(\\d{1,2})\\s*[日号]")), 1, 2, true });
        return built;
    }();
    return table;
}

// Returns -1 for digits of other scripts, which \d also matches; the range check in detect() then
// drops them. The patterns capture at most two digits, so the value cannot overflow.
int asciiNumber(QStringView digits)
{
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

MonthDayDateDetector::MonthDayDateDetector(Today today)
    : m_today(std::move(today))
{
}

// With today 2025-12-28, January 3 lies 725, 359 and 6 days away in 2024, 2025 and 2026, so 2026
// wins. A tie keeps the earlier year. February 29 gives an invalid date when none of the three
// years is a leap year.
QDate MonthDayDateDetector::nearest(int month, int day, QDate today) const
{
    QDate best;
    for (int year = today.year() - 1; year <= today.year() + 1; ++year) {
        const QDate candidate(year, month, day);
        if (candidate.isValid()
            && (!best.isValid() || qAbs(today.daysTo(candidate)) < qAbs(today.daysTo(best))))
            best = candidate;
    }
    return best;
}

QList<FreeTextDateDetector::Detected> MonthDayDateDetector::detect(QStringView text) const
{
    QList<Detected> found;
    // Asked once, so that all dates in a text are measured from the same day even across midnight.
    const QDate today = m_today();
    if (!today.isValid())
        return found;
    for (const Row& row : rows()) {
        row.pattern.forEachMatch(text, [&](const IcuRegex::Match& match) {
            const QStringView monthText = match.group(row.monthGroup, text);
            const int month
                = row.numericMonth ? asciiNumber(monthText) : ExpiryEmailText::englishMonthNumber(monthText);
            const int day = asciiNumber(match.group(row.dayGroup, text));
            if (month >= 1 && month <= 12 && day >= 1 && day <= 31) {
                if (const QDate date = nearest(month, day, today); date.isValid())
                    found.append({ date, match.whole.start, match.whole.length });
            }
            // Ends the search of this row only; the count covers the rows before it as well.
            return found.size() < 64;
        });
    }
    return found;
}

} // namespace quorvel
