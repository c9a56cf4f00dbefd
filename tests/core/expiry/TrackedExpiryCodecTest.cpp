/*
 * Pins the JSON form of tracked expiries through ExpiryStore::encode and decode, without touching
 * the disk. Encoding is checked down to the byte: sorted keys, absent fields left out, dates in
 * UTC with whole seconds. Decoding is all or nothing: an unknown value, a wrong type or a missing
 * required field rejects the whole list, while unknown keys and a null optional field are
 * accepted.
 */
#include "core/expiry/TrackedExpiryCodec.h"
#include "ExpiryTestSupport.h"
#include "core/expiry/ExpiryStore.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::expirytest;

namespace {

QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

// A list with one item that has the five required fields. The extra members go in before the
// closing brace, so the text must be empty or begin with a comma.
QByteArray itemJson(const QByteArray& members)
{
    return "[{\"id\":\"A\",\"name\":\"N\",\"category\":\"domain\",\"expiryDate\":\"2025-01-05T00:00:00Z\","
           "\"cycle\":\"yearly\""
        + members + "}]";
}

} // namespace

TEST(TrackedExpiryCodec, WritesOnlyPresentFieldsInKeyOrder)
{
    TrackedExpiry minimal = item(u"A1"_qs, ExpiryCycle::yearly, utc(2025, 1, 5));
    // The slash is there to show that it is written escaped, as "\/".
    minimal.name = u"example.com/renew"_qs;
    EXPECT_EQ(ExpiryStore::encode({ minimal }),
        "[\n  {\n    \"category\" : \"membership\",\n    \"cycle\" : \"yearly\",\n"
        "    \"expiryDate\" : \"2025-01-05T00:00:00Z\",\n    \"id\" : \"A1\",\n"
        "    \"name\" : \"example.com\\/renew\"\n  }\n]");
    EXPECT_EQ(ExpiryStore::encode({}), "[]");

    TrackedExpiry full = minimal;
    full.amount = 9.9;
    full.currency = u"usd"_qs;
    full.note = u"n"_qs;
    full.startDate = utc(2024, 1, 5, 13, 4, 5);
    // An empty list and false are values, not absence, so both must be written and read back as
    // they are.
    full.reminderOffsets = QList<qint64> {};
    full.notificationsMuted = false;
    const QByteArray bytes = ExpiryStore::encode({ full });
    // Collects where each key starts, in alphabetical key order; sorted positions then mean sorted
    // keys.
    QList<qsizetype> positions;
    for (const char* key : { "amount", "category", "currency", "cycle", "expiryDate", "id", "name", "note",
             "notificationsMuted", "reminderOffsets", "startDate" })
        positions.append(bytes.indexOf(QByteArray(QByteArray("\"") + key + "\" :")));
    // indexOf gives -1 for a missing key. In a later place that breaks the sorting, and in first
    // place it fails the second condition.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()) && positions.first() > 0)
        << bytes.constData();
    EXPECT_TRUE(bytes.contains("\"reminderOffsets\" : []"));
    EXPECT_TRUE(bytes.contains("\"startDate\" : \"2024-01-05T13:04:05Z\""));
    EXPECT_EQ(ExpiryStore::decode(bytes), QList<TrackedExpiry> { full });
}

TEST(TrackedExpiryCodec, DropsTheFractionOfASecond)
{
    // 750 ms would round up to the next second; the expected result is the second cut down to
    // 10:00:00.
    TrackedExpiry precise = item(u"A"_qs, ExpiryCycle::monthly, utc(2025, 1, 5, 10, 0, 0).addMSecs(750));
    const std::optional<QList<TrackedExpiry>> read = ExpiryStore::decode(ExpiryStore::encode({ precise }));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->first().expiryDate, utc(2025, 1, 5, 10));
}

TEST(TrackedExpiryCodec, DecodesStrictlyButToleratesNullsAndExtraKeys)
{
    struct Case {
        const char* name;
        QByteArray json;
        bool decodes;
    };
    // Each rejected case differs from the plain one in one respect. The two year limits apply
    // after conversion to UTC: 23:00 on 31 December 9999 at -02:00 is 01:00 on 1 January 10000,
    // and 00:30 on 1 January of year 1 at +01:00 falls on the day before.
    const Case cases[] = {
        { "plain", itemJson(""), true },
        { "extra key ignored", itemJson(",\"colour\":\"red\""), true },
        { "null note is absent", itemJson(",\"note\":null"), true },
        { "escaped slash", itemJson(",\"note\":\"a\\/b\""), true },
        { "offset and fraction accepted", itemJson(",\"startDate\":\"2024-01-05T10:00:00.5+02:00\""), true },
        { "integral offsets", itemJson(",\"reminderOffsets\":[7,0,-1]"), true },
        { "capitalised category",
            "[{\"id\":\"A\",\"name\":\"N\",\"category\":\"Domain\",\"expiryDate\":\"2025-01-05T00:00:00Z\","
            "\"cycle\":\"yearly\"}]",
            false },
        { "unknown cycle",
            "[{\"id\":\"A\",\"name\":\"N\",\"category\":\"domain\",\"expiryDate\":\"2025-01-05T00:00:00Z\","
            "\"cycle\":\"weekly\"}]",
            false },
        { "numeric date",
            "[{\"id\":\"A\",\"name\":\"N\",\"category\":\"domain\",\"expiryDate\":757382400,\"cycle\":"
            "\"yearly\"}]",
            false },
        { "date without zone",
            "[{\"id\":\"A\",\"name\":\"N\",\"category\":\"domain\",\"expiryDate\":\"2025-01-05T00:00:00\","
            "\"cycle\":\"yearly\"}]",
            false },
        { "missing name",
            "[{\"id\":\"A\",\"category\":\"domain\",\"expiryDate\":\"2025-01-05T00:00:00Z\",\"cycle\":"
            "\"yearly\"}]",
            false },
        { "null id",
            "[{\"id\":null,\"name\":\"N\",\"category\":\"domain\",\"expiryDate\":\"2025-01-05T00:00:00Z\","
            "\"cycle\":\"yearly\"}]",
            false },
        { "string amount", itemJson(",\"amount\":\"9.9\""), false },
        { "fractional offset", itemJson(",\"reminderOffsets\":[1.5]"), false },
        { "offset beyond 64 bits", itemJson(",\"reminderOffsets\":[1e30]"), false },
        { "muted as number", itemJson(",\"notificationsMuted\":1"), false },
        { "impossible day", itemJson(",\"startDate\":\"2025-02-30T00:00:00Z\""), false },
        { "offset past year 9999", itemJson(",\"startDate\":\"9999-12-31T23:00:00-02:00\""), false },
        { "offset before year 1", itemJson(",\"startDate\":\"0001-01-01T00:30:00+01:00\""), false },
        { "element not an object", "[1]", false },
        { "object instead of array", "{}", false },
        { "empty bytes", "", false },
        { "truncated", itemJson("").chopped(3), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpiryStore::decode(c.json).has_value(), c.decodes) << c.name;

    // Being accepted is not enough, so the values are checked too: the slash comes back unescaped,
    // and the offsets keep their order, zero and sign.
    const QList<TrackedExpiry> read
        = ExpiryStore::decode(itemJson(",\"note\":\"a\\/b\",\"reminderOffsets\":[7,0,-1]")).value();
    EXPECT_EQ(read.first().note, u"a/b"_qs);
    EXPECT_EQ(read.first().reminderOffsets, (QList<qint64> { 7, 0, -1 }));
    // A null note reads as no note, not as an empty text.
    EXPECT_EQ(ExpiryStore::decode(itemJson(",\"note\":null"))->first().note, std::nullopt);
    // 10:00:00.5 at two hours ahead of UTC is 08:00:00.5 in UTC. Reading keeps the half second; it
    // is writing that drops it.
    EXPECT_EQ(
        ExpiryStore::decode(itemJson(",\"startDate\":\"2024-01-05T10:00:00.5+02:00\""))->first().startDate,
        utc(2024, 1, 5, 8).addMSecs(500));
}
