// Feeds arbitrary text to the renewal e-mail parser: it must never crash or hang, and the draft
// must keep its own rules (an amount always with its currency, dates at the start of a day,
// no empty name).
#include "FuzzedText.h"
#include "core/expiry/ExpiryEmailParser.h"
#include "core/expiry/MonthDayDateDetector.h"

#include <QTimeZone>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel;
    static const ExpiryCalendar calendar(QTimeZone("Europe/Berlin"));
    static const QDateTime asOf(QDate(2026, 12, 13), QTime(15, 0), calendar.timeZone());
    static const MonthDayDateDetector detector([] { return QDate(2026, 12, 13); });
    const ParsedExpiryDraft draft
        = ExpiryEmailParser::parse(fuzz::textFrom(data, size), asOf, calendar, detector);
    if (draft.amount.has_value() != draft.currency.has_value())
        std::abort();
    if (draft.name && draft.name->trimmed().isEmpty())
        std::abort();
    for (const std::optional<QDateTime>& day : { draft.date, draft.startDate }) {
        if (day && *day != calendar.startOfDay(*day))
            std::abort();
    }
    if (draft.cycle == ExpiryCycle::oneTime)
        std::abort();
    return 0;
}
