/*
 * Finds the days a mail mentions, judges from the words around them what they mean, and derives an
 * expiry day and a start day. datedMatches removes mail header lines, collects dates by pattern or
 * else from the supplied detector, and merges them into one entry per day. The resolve functions
 * choose from that list without looking at the text again. The expiry has to be resolved before
 * the start if the start is to be checked against it. Choices are made on calendar days in the
 * calendar's zone, and the results are the first instants of those days.
 */
#include "core/expiry/ExpiryEmailParser.h"
#include "core/expiry/ExpiryEmailText.h"
#include "core/expiry/IcuRegex.h"
#include "core/expiry/TrackedExpiry.h"

#include <QMap>

#include <algorithm>
#include <vector>

namespace quorvel::ExpiryEmailParser {
namespace {

// Dates are made at noon, so that no zone's midnight or daylight-saving change moves the day.
constexpr int dateHour = 12;
// UTF-16 units read on each side of a date for words that say what it means.
constexpr qsizetype contextReach = 16;

struct Keyword {
    QString text;
    std::optional<IcuRegex> atWordStart; // ASCII keywords with a letter must start a word
};

std::vector<Keyword> keywords(std::initializer_list<QString> texts)
{
    std::vector<Keyword> built;
    for (const QString& text : texts) {
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        const bool hasLetter = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
        std::optional<IcuRegex> pattern;
        // Chinese is written without spaces, so \b would miss a word in the middle of a phrase;
        // those keywords stay plain substrings. The boundary is asked for at the front only:
        // "expire" also covers "expired", but "due" is not found in "residue".
        if (ascii && hasLetter) {
            pattern.emplace(u"\\b"_qs + IcuRegex::escaped(text));
            if (!pattern->isValid())
                pattern.reset();
        }
        built.push_back({ text, std::move(pattern) });
    }
    return built;
}

struct DatePatterns {
    // The label has to open the line, so "Renewal date: ..." stays while "Date: ..." is dropped.
    // The dot does not match line breaks, which therefore remain in the text.
    IcuRegex headerLine {
        u"(?im)^[ \\t]*(?:date|sent|received|reply-to|发送时间|发件时间)[ \\t]*[:：].*$"_qs
    };
    // Only year-first dates are read, such as 2025-3-9 or 2025年3月9日; 03/09/2025 does not match.
    // Ranges are left to `collect`.
    IcuRegex numericDate { u"(\\d{4})\\s*[-/年.]\\s*(\\d{1,2})\\s*[-/月.]\\s*(\\d{1,2})"_qs };
    // The two English orders capture their parts in different places, so the row carries the group
    // numbers along with its pattern.
    struct EnglishRow {
        IcuRegex pattern;
        int monthGroup;
        int dayGroup;
        int yearGroup;
    };
    std::vector<EnglishRow> englishDates;
    std::vector<Keyword> expiryKeywords = keywords({
        u"到期"_qs,
        u"过期"_qs,
        u"有效期"_qs,
        u"截止"_qs,
        u"续费"_qs,
        u"下次"_qs,
        u"下一次"_qs,
        u"到期日"_qs,
        u"有效期至"_qs,
        u"结束"_qs,
        u"expire"_qs,
        u"expires"_qs,
        u"expiry"_qs,
        u"renew"_qs,
        u"renewal"_qs,
        u"valid until"_qs,
        u"valid through"_qs,
        u"due"_qs,
        u"next billing"_qs,
        u"next payment"_qs,
        u"next charge"_qs,
        u"ends on"_qs,
        u"ends"_qs,
    });
    std::vector<Keyword> purchaseKeywords = keywords({
        u"购买"_qs,
        u"下单"_qs,
        u"订单"_qs,
        u"开通"_qs,
        u"生效"_qs,
        u"订阅日期"_qs,
        u"订阅时间"_qs,
        u"订购"_qs,
        u"购买日期"_qs,
        u"下单日期"_qs,
        u"付款日期"_qs,
        u"支付日期"_qs,
        u"交易时间"_qs,
        u"交易日期"_qs,
        u"已购买"_qs,
        u"注册"_qs,
        u"开始"_qs,
        u"order date"_qs,
        u"ordered"_qs,
        u"purchased"_qs,
        u"purchase"_qs,
        u"bought"_qs,
        u"billed on"_qs,
        u"charged on"_qs,
        u"paid on"_qs,
        u"invoice date"_qs,
        u"start date"_qs,
        u"starts"_qs,
        u"member since"_qs,
    });

    DatePatterns()
    {
        // The group holds just the first three letters, and the rest of the word and a point are
        // skipped, so "Sep", "Sept." and "September" give the same month.
        const QString month = u"(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)[a-z]*\\.?"_qs;
        englishDates.push_back(
            { IcuRegex(u"(?i)\\b"_qs + month + u"\\s+(\\d{1,2}),?\\s+(\\d{4})"_qs), 1, 2, 3 });
        englishDates.push_back(
            { IcuRegex(u"(?i)\\b(\\d{1,2})\\s+"_qs + month + u",?\\s+(\\d{4})"_qs), 2, 1, 3 });
    }
};

const DatePatterns& datePatterns()
{
    static const DatePatterns compiled;
    return compiled;
}

// Decimal ASCII digits only: \d also accepts other scripts' digits, which no date here uses.
std::optional<int> decimal(QStringView digits)
{
    // Nine digits at most keep the value at or below 999999999, so the sum below cannot overflow
    // an int.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The span refers to the text without header lines, so `context` must be given that same text and
// not the original input.
struct FoundDate {
    QDate day;
    qsizetype start;
    qsizetype length;
};

// The text without mail header lines (their line breaks stay), so that the date a mail or a
// quoted mail was sent is not taken for a date it talks about.
QString withoutHeaderLines(const QString& text)
{
    QString cleaned;
    qsizetype copiedUpTo = 0;
    datePatterns().headerLine.forEachMatch(text, [&](const IcuRegex::Match& match) {
        cleaned.append(QStringView(text).sliced(copiedUpTo, match.whole.start - copiedUpTo));
        copiedUpTo = match.whole.start + match.whole.length;
        return true;
    });
    // A header match is at least a label and a colon long, so zero here means that no line was
    // removed.
    if (copiedUpTo == 0)
        return text;
    cleaned.append(QStringView(text).sliced(copiedUpTo));
    return cleaned;
}

void collect(std::vector<FoundDate>& found, const ExpiryCalendar& calendar, std::optional<int> year,
    std::optional<int> month, std::optional<int> day, const IcuRegex::Span& whole)
{
    // Days up to 31 pass for any month, and lenientDate carries the excess over: 2025-02-30
    // becomes 2 March 2025. Day 32 or month 13 is dropped.
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return;
    if (const std::optional<QDateTime> date = calendar.lenientDate(*year, *month, *day, dateHour))
        found.push_back({ calendar.day(*date), whole.start, whole.length });
}

// The window must already be in lower case, as the keywords are.
bool windowContains(QStringView window, const Keyword& keyword)
{
    if (keyword.atWordStart)
        return keyword.atWordStart->matchesAnywhere(window);
    return window.contains(keyword.text);
}

DateContext context(const FoundDate& date, const QString& text)
{
    // The reach counts from both ends of the date and is clipped to the text: a date at 20 with
    // length 10 in a text of 40 units gives the window from 4 to 40.
    const qsizetype from = std::max<qsizetype>(0, date.start - contextReach);
    const qsizetype to = std::min(date.start + date.length + contextReach, text.size());
    const QString window = text.sliced(from, to - from).toLower();
    const auto mentions = [&window](const std::vector<Keyword>& list) {
        return std::any_of(
            list.begin(), list.end(), [&window](const Keyword& k) { return windowContains(window, k); });
    };
    // Expiry words are tested first, so a date with both "purchased" and "expires" close by counts
    // as an expiry.
    if (mentions(datePatterns().expiryKeywords))
        return DateContext::expiry;
    if (mentions(datePatterns().purchaseKeywords))
        return DateContext::purchase;
    return DateContext::neutral;
}

// expiry over purchase over neutral
bool isStronger(DateContext candidate, DateContext current)
{
    // This depends on DateContext declaring its values in that order; moving them would change
    // which meaning a repeated day keeps.
    return static_cast<int>(candidate) < static_cast<int>(current);
}

// A renewal a cycle after a date in the year 9999 lies beyond what the store can write: no date.
std::optional<QDateTime> storableStartOf(QDate day, const ExpiryCalendar& calendar)
{
    const QDateTime start = calendar.startOfDay(day);
    return ExpiryCalendar::isStorable(start) ? std::optional(start) : std::nullopt;
}

} // namespace

QList<DatedMatch> datedMatches(
    const QString& input, const ExpiryCalendar& calendar, const FreeTextDateDetector& dateDetector)
{
    const QString text = withoutHeaderLines(ExpiryEmailText::bounded(input, maxInputLength));
    const DatePatterns& compiled = datePatterns();
    std::vector<FoundDate> found;
    compiled.numericDate.forEachMatch(text, [&](const IcuRegex::Match& match) {
        collect(found, calendar, decimal(match.group(1, text)), decimal(match.group(2, text)),
            decimal(match.group(3, text)), match.whole);
        return true;
    });
    for (const DatePatterns::EnglishRow& row : compiled.englishDates) {
        row.pattern.forEachMatch(text, [&](const IcuRegex::Match& match) {
            const int month = ExpiryEmailText::englishMonthNumber(match.group(row.monthGroup, text));
            collect(found, calendar, decimal(match.group(row.yearGroup, text)),
                month == 0 ? std::nullopt : std::optional<int>(month),
                decimal(match.group(row.dayGroup, text)), match.whole);
            return true;
        });
    }
    // The detector is a fallback for the whole text: a single date found by the patterns keeps it
    // from running.
    if (found.empty()) {
        for (const FreeTextDateDetector::Detected& detected : dateDetector.detect(text)) {
            // The spans come from an outside detector, and `context` slices the text with them, so
            // they are checked first. Subtracting the start from the size avoids a sum that could
            // overflow.
            const bool inText = detected.start >= 0 && detected.length >= 0 && detected.start <= text.size()
                && detected.length <= text.size() - detected.start;
            if (detected.day.isValid() && inText)
                found.push_back({ detected.day, detected.start, detected.length });
        }
    }

    // The map merges repeated days and sorts them. A day that stands once beside "ordered" and
    // once beside "expires" becomes one expiry entry.
    QMap<QDate, DateContext> contexts;
    for (const FoundDate& date : found) {
        const DateContext meaning = context(date, text);
        const auto existing = contexts.find(date.day);
        if (existing == contexts.end())
            contexts.insert(date.day, meaning);
        else if (isStronger(meaning, existing.value()))
            existing.value() = meaning;
    }
    QList<DatedMatch> matches;
    matches.reserve(contexts.size());
    for (auto entry = contexts.constBegin(); entry != contexts.constEnd(); ++entry)
        matches.append({ calendar.startOfDay(entry.key()), entry.value() });
    return matches;
}

// Preference runs from the earliest expiry day not yet past, to the earliest such neutral day, to
// the latest past expiry day, and last to a day computed from the cycle. With today at 10 June, an
// expiry on 1 June and a neutral 20 June give 20 June. Purchase days take part only in the
// computed case.
std::optional<QDateTime> resolveExpiryDate(const QList<DatedMatch>& matches, std::optional<ExpiryCycle> cycle,
    const QDateTime& asOf, const ExpiryCalendar& calendar)
{
    if (matches.isEmpty())
        return std::nullopt;
    const QDate today = calendar.day(asOf);
    std::optional<QDate> earliestFutureExpiry;
    std::optional<QDate> earliestFutureNeutral;
    std::optional<QDate> latestExpiry;
    // A null QDate sorts before valid ones, so the first match replaces it.
    QDate latest;
    for (const DatedMatch& match : matches) {
        const QDate day = calendar.day(match.day);
        latest = std::max(latest, day);
        if (match.context == DateContext::expiry) {
            latestExpiry = std::max(latestExpiry.value_or(day), day);
            if (day >= today)
                earliestFutureExpiry = std::min(earliestFutureExpiry.value_or(day), day);
        } else if (match.context == DateContext::neutral && day >= today) {
            earliestFutureNeutral = std::min(earliestFutureNeutral.value_or(day), day);
        }
    }
    if (const std::optional<QDate> chosen = earliestFutureExpiry ? earliestFutureExpiry
            : earliestFutureNeutral                              ? earliestFutureNeutral
                                                                 : latestExpiry)
        return storableStartOf(*chosen, calendar);

    // Getting here means that no match was an expiry and no neutral day lies ahead. Without a
    // cycle, or with a one-time one, there is nothing to count from.
    const std::optional<ExpiryCycleStep> step = cycle ? ExpiryCycles::stepUnit(*cycle) : std::nullopt;
    if (!step)
        return std::nullopt;
    // A purchase (or a past neutral) day and the cycle: the first renewal from today on.
    const QDate renewal
        = ExpiryCycles::steppedDay(latest, *step, today, 1, TrackedExpiry::maxRollForwardSteps);
    // A purchase on 31 January 2025 with a monthly cycle and today at 10 March 2025 steps to 28
    // February and then 28 March. The minimum of one step makes a purchase of today renew a cycle
    // later, not today.
    return storableStartOf(renewal, calendar);
}

std::optional<QDateTime> resolveStartDate(const QList<DatedMatch>& matches,
    const std::optional<QDateTime>& expiry, const QDateTime& asOf, const ExpiryCalendar& calendar)
{
    std::optional<QDate> earliestPurchase;
    for (const DatedMatch& match : matches) {
        if (match.context == DateContext::purchase)
            earliestPurchase
                = std::min(earliestPurchase.value_or(calendar.day(match.day)), calendar.day(match.day));
    }
    // A purchase day still ahead cannot be a start, while today itself can.
    if (!earliestPurchase || *earliestPurchase > calendar.day(asOf))
        return std::nullopt;
    // The start must lie at least a day before the expiry, compared by day and not by time.
    // Without an expiry this check is skipped.
    if (expiry && *earliestPurchase >= calendar.day(*expiry))
        return std::nullopt;
    return storableStartOf(*earliestPurchase, calendar);
}

// Both text overloads scan the text themselves; a caller that needs both days can run datedMatches
// once and use the list overloads.
std::optional<QDateTime> resolveExpiryDate(const QString& text, std::optional<ExpiryCycle> cycle,
    const QDateTime& asOf, const ExpiryCalendar& calendar, const FreeTextDateDetector& dateDetector)
{
    return resolveExpiryDate(datedMatches(text, calendar, dateDetector), cycle, asOf, calendar);
}

std::optional<QDateTime> resolveStartDate(const QString& text, const std::optional<QDateTime>& expiry,
    const QDateTime& asOf, const ExpiryCalendar& calendar, const FreeTextDateDetector& dateDetector)
{
    return resolveStartDate(datedMatches(text, calendar, dateDetector), expiry, asOf, calendar);
}

} // namespace quorvel::ExpiryEmailParser
