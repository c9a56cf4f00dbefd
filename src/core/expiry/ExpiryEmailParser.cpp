/*
 * Runs the detectors over one bounded copy of the text and collects their results in a draft. The
 * order matters: the cycle feeds the expiry date, and the expiry date feeds the start date.
 */
#include "core/expiry/ExpiryEmailParser.h"

#include "core/expiry/ExpiryEmailText.h"

namespace quorvel::ExpiryEmailParser {

ParsedExpiryDraft parse(const QString& input, const QDateTime& asOf, const ExpiryCalendar& calendar,
    const FreeTextDateDetector& dateDetector)
{
    const QString text = ExpiryEmailText::bounded(input, maxInputLength);
    ParsedExpiryDraft draft;
    draft.cycle = detectCycle(text);
    // The cycle lets a purchase date alone give an expiry date.
    const QList<DatedMatch> dates = datedMatches(text, calendar, dateDetector);
    draft.date = resolveExpiryDate(dates, draft.cycle, asOf, calendar);
    draft.startDate = resolveStartDate(dates, draft.date, asOf, calendar);
    if (const std::optional<Money> money = extractAmount(text)) {
        draft.amount = money->amount;
        draft.currency = money->currency;
    }
    const std::optional<Hit> hit = classify(text);
    if (hit)
        draft.category = hit->category;
    // The brand classify found spares extractName its own brand lookup, yet a domain or valid
    // bracketed title still wins over it.
    draft.name = extractName(text, hit ? hit->brand : std::nullopt);
    return draft;
}

} // namespace quorvel::ExpiryEmailParser
