/*
 * Converts one item to and from its stored JSON object. write() emits the fields in key order with
 * dates from internetDateTime(); read() takes them back through a JsonFieldReader and
 * parseInternetDateTime(), and gives either a complete item or nothing. The date parser moves one
 * cursor, `at`, through the text with digits() and expect(), so its checks must stay in the order
 * of the characters. It accepts more than the writer produces, but what it returns is always in
 * UTC.
 */
#include "core/expiry/TrackedExpiryCodec.h"

#include "core/expiry/ExpiryCalendar.h"
#include "core/foundation/JsonFieldReader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <cstdio>

namespace quorvel::TrackedExpiryCodec {
namespace {

// Reads a run of exactly `count` ASCII digits at `at`, advancing past them.
std::optional<int> digits(QStringView text, qsizetype& at, int count)
{
    // On failure `at` stays where it was; it moves only once the whole run has been read.
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    at += count;
    return value;
}

// Moves on only when the character matches, so callers can try alternatives at the same place, as
// with 'T' or 't'.
bool expect(QStringView text, qsizetype& at, char16_t wanted)
{
    if (at >= text.size() || text[at].unicode() != wanted)
        return false;
    ++at;
    return true;
}

// A missing key and an unknown name both give nothing; read() refuses the item either way.
template <typename Enum> std::optional<Enum> storedEnum(JsonFieldReader& fields, const char* key)
{
    const std::optional<QString> name = fields.text(key);
    return name ? fromStoredName<Enum>(*name) : std::nullopt;
}

// One element that is not a whole number refuses the list, as leaving it out would silently change
// the reminder plan.
std::optional<QList<qint64>> wholeNumbers(const QJsonArray& array)
{
    QList<qint64> numbers;
    numbers.reserve(array.size());
    for (const QJsonValue& element : array) {
        const std::optional<qint64> number = JsonFieldReader::wholeNumber(element);
        if (!number)
            return std::nullopt;
        numbers.append(*number);
    }
    return numbers;
}

} // namespace

QString internetDateTime(const QDateTime& instant)
{
    // Written by hand: the pattern formatter of QDateTime costs more than the rest of an item.
    const QDateTime utc = instant.toUTC();
    // Date and time are both taken after the conversion, as it can change the day: 01:00 on
    // January 5 at +02:00 is written as 2025-01-04T23:00:00Z. Milliseconds are cut off, not
    // rounded.
    const QDate date = utc.date();
    const QTime time = utc.time();
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", date.year(),
        date.month(), date.day(), time.hour(), time.minute(), time.second());
    return QString::fromLatin1(text, length);
}

std::optional<QDateTime> parseInternetDateTime(QStringView text)
{
    qsizetype at = 0;
    const std::optional<int> year = digits(text, at, 4);
    if (!year || !expect(text, at, u'-'))
        return std::nullopt;
    const std::optional<int> month = digits(text, at, 2);
    if (!month || !expect(text, at, u'-'))
        return std::nullopt;
    const std::optional<int> day = digits(text, at, 2);
    if (!day || !(expect(text, at, u'T') || expect(text, at, u't')))
        return std::nullopt;
    const std::optional<int> hour = digits(text, at, 2);
    if (!hour || !expect(text, at, u':'))
        return std::nullopt;
    const std::optional<int> minute = digits(text, at, 2);
    if (!minute || !expect(text, at, u':'))
        return std::nullopt;
    const std::optional<int> second = digits(text, at, 2);
    if (!second)
        return std::nullopt;
    int millisecond = 0;
    if (expect(text, at, u'.')) {
        const qsizetype fractionStart = at;
        int scale = 100;
        // Each digit weighs a tenth of the one before: ".25" gives 200 + 50 = 250 ms. After three
        // digits the scale is 0, so further ones are consumed without effect and ".1239" gives 123
        // ms. The test against 0x80 is needed because isDigit() also accepts digits of other
        // scripts.
        while (at < text.size() && text[at].isDigit() && text[at].unicode() < 0x80) {
            millisecond += (text[at].unicode() - u'0') * scale;
            scale /= 10;
            ++at;
        }
        // A point must be followed by at least one digit.
        if (at == fractionStart)
            return std::nullopt;
    }
    int offsetSeconds = 0;
    if (!(expect(text, at, u'Z') || expect(text, at, u'z'))) {
        // Looked up before expect() moves past the sign.
        const bool west = at < text.size() && text[at] == u'-';
        if (!expect(text, at, u'+') && !expect(text, at, u'-'))
            return std::nullopt;
        const std::optional<int> offsetHours = digits(text, at, 2);
        if (!offsetHours || !expect(text, at, u':'))
            return std::nullopt;
        const std::optional<int> offsetMinutes = digits(text, at, 2);
        if (!offsetMinutes || *offsetHours > 23 || *offsetMinutes > 59)
            return std::nullopt;
        // The offset is how far local time is ahead of UTC, so it is subtracted below. For
        // 2025-01-05T20:00:00-05:30 it is -19800 seconds, and taking it away gives
        // 2025-01-06T01:30:00Z.
        offsetSeconds = (*offsetHours * 3600 + *offsetMinutes * 60) * (west ? -1 : 1);
    }
    // Anything left after the zone, even a space, refuses the text.
    if (at != text.size())
        return std::nullopt;
    // digits() checked only the number of digits; the calendar and clock ranges are checked here,
    // which refuses February 30, hour 24 and second 60.
    const QDate date(*year, *month, *day);
    const QTime time(*hour, *minute, *second, millisecond);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // A plain UTC time spec: no time zone object to build and free for every date read.
    const QDateTime instant = QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
    // An offset can carry a date past year 9999 or before year 1, which the stored form
    // cannot write back.
    if (!ExpiryCalendar::isStorable(instant))
        return std::nullopt;
    return instant;
}

// The calls follow the ascending key order of the stored form, so a new field belongs at its
// alphabetical place, not at the end. It also needs its counterpart in read(), or it is lost at
// the next load.
void write(JsonStreamWriter& out, const TrackedExpiry& item)
{
    out.beginObject();
    if (item.amount) {
        out.key(u"amount");
        out.value(*item.amount);
    }
    out.key(u"category");
    out.value(storedName(item.category));
    if (item.currency) {
        out.key(u"currency");
        out.value(*item.currency);
    }
    out.key(u"cycle");
    out.value(storedName(item.cycle));
    out.key(u"expiryDate");
    out.value(internetDateTime(item.expiryDate));
    out.key(u"id");
    out.value(item.id);
    out.key(u"name");
    out.value(item.name);
    if (item.note) {
        out.key(u"note");
        out.value(*item.note);
    }
    // Tests presence, not the value: an explicit false is written too and stays distinct from an
    // absent flag.
    if (item.notificationsMuted) {
        out.key(u"notificationsMuted");
        out.value(*item.notificationsMuted);
    }
    // An empty list is written as an empty array, because it means no reminders, while a missing
    // key means the default plan.
    if (item.reminderOffsets) {
        out.key(u"reminderOffsets");
        out.beginArray();
        for (const qint64 offset : *item.reminderOffsets)
            out.integerValue(offset);
        out.endArray();
    }
    if (item.startDate) {
        out.key(u"startDate");
        out.value(internetDateTime(*item.startDate));
    }
    out.endObject();
}

std::optional<TrackedExpiry> read(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    JsonFieldReader fields(value.toObject());
    const std::optional<QString> id = fields.text("id");
    const std::optional<QString> name = fields.text("name");
    const std::optional<ExpiryCategory> category = storedEnum<ExpiryCategory>(fields, "category");
    const std::optional<ExpiryCycle> cycle = storedEnum<ExpiryCycle>(fields, "cycle");
    const std::optional<QString> expiryDate = fields.text("expiryDate");
    // Must come before the assignments below, which dereference these values unchecked.
    if (!id || !name || !category || !cycle || !expiryDate)
        return std::nullopt;
    TrackedExpiry item;
    item.id = *id;
    item.name = *name;
    item.category = *category;
    item.cycle = *cycle;
    const std::optional<QDateTime> expiryInstant = parseInternetDateTime(*expiryDate);
    if (!expiryInstant)
        return std::nullopt;
    item.expiryDate = *expiryInstant;

    item.amount = fields.number("amount");
    item.currency = fields.text("currency");
    item.note = fields.text("note");
    if (const std::optional<QString> startDate = fields.text("startDate")) {
        item.startDate = parseInternetDateTime(*startDate);
        // A start date that is present but unreadable refuses the item; dropping it would let the
        // next save erase it.
        if (!item.startDate)
            return std::nullopt;
    }
    if (const std::optional<QJsonArray> offsets = fields.array("reminderOffsets")) {
        item.reminderOffsets = wholeNumbers(*offsets);
        // Only a bad element ends here: an empty array gives a list that is present and empty,
        // which passes.
        if (!item.reminderOffsets)
            return std::nullopt;
    }
    item.notificationsMuted = fields.flag("notificationsMuted");
    // The optional reads above do not return early when a value has the wrong type, so this check
    // has to follow the last of them, including those of fields added later.
    if (fields.failed())
        return std::nullopt;
    return item;
}

} // namespace quorvel::TrackedExpiryCodec
