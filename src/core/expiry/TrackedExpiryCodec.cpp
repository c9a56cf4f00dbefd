#include "expiry/TrackedExpiryCodec.h"

#include "expiry/ExpiryCalendar.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <cmath>
#include <cstdio>

namespace quorvel::TrackedExpiryCodec {
namespace {

// Reads a run of exactly `count` ASCII digits at `at`, advancing past them.
std::optional<int> digits(QStringView text, qsizetype& at, int count)
{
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

bool expect(QStringView text, qsizetype& at, char16_t wanted)
{
    if (at >= text.size() || text[at].unicode() != wanted)
        return false;
    ++at;
    return true;
}

// Present and null reads as absent, like a missing key; another type fails the item.
enum class Field { absent, present, wrongType };

Field field(const QJsonObject& object, QLatin1StringView key, QJsonValue::Type type, QJsonValue& value)
{
    value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return Field::absent;
    return value.type() == type ? Field::present : Field::wrongType;
}

std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 2^63 itself is out of range; every double below it converts exactly.
    if (number != std::trunc(number) || number < -9223372036854775808.0 || number >= 9223372036854775808.0)
        return std::nullopt;
    return value.toInteger(static_cast<qint64>(number));
}

template <typename Enum> std::optional<Enum> storedEnum(const QJsonObject& object, QLatin1StringView key)
{
    QJsonValue value;
    if (field(object, key, QJsonValue::String, value) != Field::present)
        return std::nullopt;
    return fromStoredName<Enum>(value.toString());
}

} // namespace

QString internetDateTime(const QDateTime& instant)
{
    // Written by hand: the pattern formatter of QDateTime costs more than the rest of an item.
    const QDateTime utc = instant.toUTC();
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
        while (at < text.size() && text[at].isDigit() && text[at].unicode() < 0x80) {
            millisecond += (text[at].unicode() - u'0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == fractionStart)
            return std::nullopt;
    }
    int offsetSeconds = 0;
    if (!(expect(text, at, u'Z') || expect(text, at, u'z'))) {
        const bool west = at < text.size() && text[at] == u'-';
        if (!expect(text, at, u'+') && !expect(text, at, u'-'))
            return std::nullopt;
        const std::optional<int> offsetHours = digits(text, at, 2);
        if (!offsetHours || !expect(text, at, u':'))
            return std::nullopt;
        const std::optional<int> offsetMinutes = digits(text, at, 2);
        if (!offsetMinutes || *offsetHours > 23 || *offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = (*offsetHours * 3600 + *offsetMinutes * 60) * (west ? -1 : 1);
    }
    if (at != text.size())
        return std::nullopt;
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
    if (item.notificationsMuted) {
        out.key(u"notificationsMuted");
        out.value(*item.notificationsMuted);
    }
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
    const QJsonObject object = value.toObject();
    TrackedExpiry item;
    QJsonValue member;

    if (field(object, QLatin1StringView("id"), QJsonValue::String, member) != Field::present)
        return std::nullopt;
    item.id = member.toString();
    if (field(object, QLatin1StringView("name"), QJsonValue::String, member) != Field::present)
        return std::nullopt;
    item.name = member.toString();
    const std::optional<ExpiryCategory> category
        = storedEnum<ExpiryCategory>(object, QLatin1StringView("category"));
    const std::optional<ExpiryCycle> cycle = storedEnum<ExpiryCycle>(object, QLatin1StringView("cycle"));
    if (!category || !cycle)
        return std::nullopt;
    item.category = *category;
    item.cycle = *cycle;
    if (field(object, QLatin1StringView("expiryDate"), QJsonValue::String, member) != Field::present)
        return std::nullopt;
    const std::optional<QDateTime> expiryDate = parseInternetDateTime(member.toString());
    if (!expiryDate)
        return std::nullopt;
    item.expiryDate = *expiryDate;

    switch (field(object, QLatin1StringView("amount"), QJsonValue::Double, member)) {
    case Field::wrongType:
        return std::nullopt;
    case Field::present:
        item.amount = member.toDouble();
        break;
    case Field::absent:
        break;
    }
    for (const auto& [key, target] : { std::pair { QLatin1StringView("currency"), &item.currency },
             std::pair { QLatin1StringView("note"), &item.note } }) {
        switch (field(object, key, QJsonValue::String, member)) {
        case Field::wrongType:
            return std::nullopt;
        case Field::present:
            *target = member.toString();
            break;
        case Field::absent:
            break;
        }
    }
    switch (field(object, QLatin1StringView("startDate"), QJsonValue::String, member)) {
    case Field::wrongType:
        return std::nullopt;
    case Field::present:
        item.startDate = parseInternetDateTime(member.toString());
        if (!item.startDate)
            return std::nullopt;
        break;
    case Field::absent:
        break;
    }
    switch (field(object, QLatin1StringView("reminderOffsets"), QJsonValue::Array, member)) {
    case Field::wrongType:
        return std::nullopt;
    case Field::present: {
        QList<qint64> offsets;
        const QJsonArray array = member.toArray();
        offsets.reserve(array.size());
        for (const QJsonValue& element : array) {
            const std::optional<qint64> offset = integer(element);
            if (!offset)
                return std::nullopt;
            offsets.append(*offset);
        }
        item.reminderOffsets = std::move(offsets);
        break;
    }
    case Field::absent:
        break;
    }
    switch (field(object, QLatin1StringView("notificationsMuted"), QJsonValue::Bool, member)) {
    case Field::wrongType:
        return std::nullopt;
    case Field::present:
        item.notificationsMuted = member.toBool();
        break;
    case Field::absent:
        break;
    }
    return item;
}

} // namespace quorvel::TrackedExpiryCodec
