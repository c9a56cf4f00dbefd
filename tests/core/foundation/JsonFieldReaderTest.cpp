/*
 * Checks how JsonFieldReader takes typed fields out of a JSON object and reports the first one
 * that does not fit. A table drives the different reads through one helper that turns each result
 * into text, then compares the value, the error and the failed flag. Further tests cover several
 * errors on one reader, the lifetime of the object it was given, and whole numbers read straight
 * from array elements.
 */
#include "core/foundation/JsonFieldReader.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

enum class Read { number, integer, text, wellFormedText, flag, object, array, requiredNumber };

// One read, shown as text so that every kind fits one table; "-" is absent.
QString readAs(JsonFieldReader& fields, Read read, const char* key)
{
    // Works for the optional of whatever type a read returns: the second argument formats the
    // value, and an empty optional becomes "-".
    const auto shown
        = [](const auto& value, auto show) { return value ? show(*value) : QStringLiteral("-"); };
    switch (read) {
    case Read::number:
        // Seventeen significant digits are enough to tell any two doubles apart, so a rounded
        // value could not pass as the expected one.
        return shown(fields.number(key), [](double v) { return QString::number(v, 'g', 17); });
    case Read::integer:
        return shown(fields.integer(key), [](qint64 v) { return QString::number(v); });
    case Read::text:
        return shown(fields.text(key), [](const QString& v) { return v; });
    case Read::wellFormedText:
        return shown(fields.wellFormedText(key), [](const QString& v) { return v; });
    case Read::flag:
        return shown(fields.flag(key), [](bool v) { return QString::fromLatin1(v ? "true" : "false"); });
    case Read::object:
        // Objects and arrays are shown by their number of members, so {"a":1} appears as "1" and
        // [1,2] as "2".
        return shown(fields.object(key), [](const QJsonObject& v) { return QString::number(v.size()); });
    case Read::array:
        return shown(fields.array(key), [](const QJsonArray& v) { return QString::number(v.size()); });
    case Read::requiredNumber:
        // This read gives a plain number instead of an optional, so a missing or wrong field shows
        // as "0" and only the error tells it from a real zero.
        return QString::number(fields.requiredNumber(key));
    }
    return {};
}

} // namespace

TEST(JsonFieldReader, ReadsEachTypeAndNamesTheFieldOfAWrongOne)
{
    // The integer rows sit on the edges of qint64: -9223372036854775808 is its lowest value and is
    // read, while 9223372036854775808 is one past its highest and is refused. 3.0 counts as whole
    // because the value matters, not the spelling.
    const struct {
        const char* json;
        Read read;
        const char* expected;
        const char* error;
    } cases[] = {
        { R"({"k":1.25})", Read::number, "1.25", "" },
        { R"({"k":"1"})", Read::number, "-", "\"k\" is not a finite number." },
        { R"({"k":-3})", Read::integer, "-3", "" },
        { R"({"k":3.0})", Read::integer, "3", "" },
        { R"({"k":3.5})", Read::integer, "-", "\"k\" is not a whole number." },
        { R"({"k":-9223372036854775808})", Read::integer, "-9223372036854775808", "" },
        { R"({"k":9223372036854775808})", Read::integer, "-", "\"k\" is not a whole number." },
        { R"({"k":"a"})", Read::text, "a", "" },
        { R"({"k":true})", Read::text, "-", "\"k\" is not a string." },
        { R"({"k":"a\ud800"})", Read::text, "a?", "" },
        { R"({"k":"a\u00e9"})", Read::wellFormedText, "a\xc3\xa9", "" },
        { R"({"k":"a\ud800"})", Read::wellFormedText, "-", "\"k\" is not well-formed text." },
        { R"({"k":false})", Read::flag, "false", "" },
        { R"({"k":0})", Read::flag, "-", "\"k\" is not true or false." },
        { R"({"k":{"a":1}})", Read::object, "1", "" },
        { R"({"k":[]})", Read::object, "-", "\"k\" is not an object." },
        { R"({"k":[1,2]})", Read::array, "2", "" },
        { R"({"k":{}})", Read::array, "-", "\"k\" is not an array." },
        // Missing and null are the same: absent, and no error unless the field is required.
        { R"({})", Read::text, "-", "" },
        { R"({"k":null})", Read::integer, "-", "" },
        { R"({"k":null})", Read::requiredNumber, "0", "\"k\" is missing." },
        { R"({"k":"7"})", Read::requiredNumber, "0", "\"k\" is not a finite number." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Each row has a reader of its own, because an error stays with the reader once set.
        JsonFieldReader fields(QJsonDocument::fromJson(c.json).object());
        const QString value = readAs(fields, c.read, "k");
        // A lone surrogate has no UTF-8 form and shows as "?".
        EXPECT_EQ(value.toUtf8(), QByteArray(c.expected));
        EXPECT_EQ(fields.error(), QString::fromUtf8(c.error));
        EXPECT_EQ(fields.failed(), *c.error != '\0');
    }
}

TEST(JsonFieldReader, KeepsTheFirstErrorAndOutlivesATemporaryObject)
{
    // The object is a temporary that is gone after this statement, so every read below depends on
    // the reader keeping the data alive itself.
    JsonFieldReader fields(QJsonDocument::fromJson(R"({"a":"x","b":1})").object());
    EXPECT_EQ(fields.number("a"), std::nullopt);
    EXPECT_EQ(fields.text("b"), std::nullopt);
    // The third failure in a row, after a string read as a number and a number read as a string.
    // The error must still be the one about "a".
    fields.require("c");
    EXPECT_EQ(fields.error(), QStringLiteral("\"a\" is not a finite number."));
    // An earlier error does not block later reads: a good field still gives its value.
    EXPECT_EQ(fields.integer("b"), 1);
}

TEST(JsonFieldReader, WholeNumbersOfArrayElements)
{
    const QJsonArray elements = QJsonDocument::fromJson("[0, -1, 2.0, 2.5, \"3\", null, 1e19]").array();
    // 2.0 is whole and gives 2. 1e19 is whole too, but lies above the qint64 limit of about
    // 9.22e18, so it gives nothing, like the fraction, the string and the null.
    const std::optional<qint64> expected[]
        = { 0, -1, 2, std::nullopt, std::nullopt, std::nullopt, std::nullopt };
    for (qsizetype index = 0; index < elements.size(); ++index)
        EXPECT_EQ(JsonFieldReader::wholeNumber(elements.at(index)), expected[index]) << index;
}
