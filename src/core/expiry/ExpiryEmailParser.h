#pragma once

#include "core/expiry/ExpiryCalendar.h"
#include "core/expiry/FreeTextDateDetector.h"
#include "core/expiry/ParsedExpiryDraft.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// Turns a pasted renewal reminder, receipt or order confirmation (Chinese, English or mixed)
// into a draft for the add form. Pure and stateless; never throws. Text beyond
// `maxInputLength` UTF-16 units is not read, and every pattern search runs under a time limit,
// so a huge or hostile paste costs at most a few tens of milliseconds.
namespace ExpiryEmailParser {

inline constexpr qsizetype maxInputLength = 64 * 1024;

struct Hit {
    ExpiryCategory category;
    std::optional<QString> brand;
    friend bool operator==(const Hit&, const Hit&) = default;
};

struct Money {
    double amount = 0;
    QString currency; // "CNY", "USD", "EUR", "GBP", "JPY" or "HKD"
    friend bool operator==(const Money&, const Money&) = default;
};

enum class DateContext { expiry, purchase, neutral };

struct DatedMatch {
    QDateTime day; // start of the day in the parser's calendar
    DateContext context;
    friend bool operator==(const DatedMatch&, const DatedMatch&) = default;
};

// The whole pipeline: cycle, expiry date, start date, amount, category, name.
ParsedExpiryDraft parse(const QString& text, const QDateTime& asOf, const ExpiryCalendar& calendar,
    const FreeTextDateDetector& dateDetector);

// Category and brand by the first keyword the lower-cased text contains.
std::optional<Hit> classify(const QString& text);
// Domain, bracketed title, brand, phrases, then the first line.
std::optional<QString> extractName(const QString& text, const std::optional<QString>& knownBrand);

// One entry per distinct day written in the text, with what the words around it say it means.
QList<DatedMatch> datedMatches(
    const QString& text, const ExpiryCalendar& calendar, const FreeTextDateDetector& dateDetector);
std::optional<QDateTime> resolveExpiryDate(const QString& text, std::optional<ExpiryCycle> cycle,
    const QDateTime& asOf, const ExpiryCalendar& calendar, const FreeTextDateDetector& dateDetector);
std::optional<QDateTime> resolveStartDate(const QString& text, const std::optional<QDateTime>& expiry,
    const QDateTime& asOf, const ExpiryCalendar& calendar, const FreeTextDateDetector& dateDetector);
// The same, over dated matches found once.
std::optional<QDateTime> resolveExpiryDate(const QList<DatedMatch>& matches, std::optional<ExpiryCycle> cycle,
    const QDateTime& asOf, const ExpiryCalendar& calendar);
std::optional<QDateTime> resolveStartDate(const QList<DatedMatch>& matches,
    const std::optional<QDateTime>& expiry, const QDateTime& asOf, const ExpiryCalendar& calendar);

// The largest amount written, with its currency.
std::optional<Money> extractAmount(const QString& text);
// Never oneTime.
std::optional<ExpiryCycle> detectCycle(const QString& text);

} // namespace ExpiryEmailParser
} // namespace quorvel
