/*
 * Pins down the exact bytes that the JSON writers produce and checks that JsonReader takes them
 * back. The expected output is compared byte for byte, so a change of spacing, key order, escaping
 * or number format shows up here. The reader is tested on input from the writer, on the same data
 * spelled differently, and on input it must refuse with a reason. The stream writer's size
 * calculation is held against what it really writes.
 */
#include "core/foundation/JsonWriter.h"
#include "core/foundation/JsonReader.h"
#include "core/foundation/JsonStreamWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace quorvel;

TEST(JsonWriter, PrettyFormSortsKeysIndentsTwoSpacesAndEscapesSlashes)
{
    // The keys are given as b, a, c and must come out as a, b, c. The empty object stays on one
    // line as {}.
    const QJsonObject object { { QStringLiteral("b"), QStringLiteral("/usr/bin") },
        { QStringLiteral("a"), QJsonArray { 1, true, QJsonValue() } },
        { QStringLiteral("c"), QJsonObject() } };
    EXPECT_EQ(JsonWriter::pretty(QJsonArray { object }),
        QByteArray("[\n  {\n    \"a\" : [\n      1,\n      true,\n      null\n    ],\n"
                   "    \"b\" : \"\\/usr\\/bin\",\n    \"c\" : {}\n  }\n]"));
}

TEST(JsonWriter, CompactFormHasNoWhiteSpace)
{
    // The space inside the first path belongs to the string and stays; only white space between
    // tokens is left out.
    const QJsonArray members { QStringLiteral("/a b/x.desktop"), QStringLiteral("https://x.org") };
    EXPECT_EQ(JsonWriter::compact(members), QByteArray(R"(["\/a b\/x.desktop","https:\/\/x.org"])"));
    EXPECT_EQ(JsonWriter::compact(QJsonArray()), QByteArray("[]"));
}

TEST(JsonWriter, EscapesControlCharactersAndKeepsUnicode)
{
    EXPECT_EQ(JsonWriter::quoted(QStringLiteral("q\"\\\n\t\x01 截图")),
        QByteArray("\"q\\\"\\\\\\n\\t\\u0001 ") + QStringLiteral("截图").toUtf8() + "\"");
}

TEST(JsonWriter, NumbersKeepIntegersWhole)
{
    EXPECT_EQ(JsonWriter::compact(QJsonArray { 1, -2, 0.5, 1e300, 12345678901.0 }),
        QByteArray("[1,-2,0.5,1e+300,12345678901]"));
    // Past 2^53 a double would round the last digits away.
    EXPECT_EQ(JsonWriter::compact(QJsonArray { qint64(2000000000000000020), qint64(-9007199254740993) }),
        QByteArray("[2000000000000000020,-9007199254740993]"));
}

TEST(JsonReader, ReadsBothSlashFormsAndRoundTrips)
{
    const QByteArray written
        = JsonWriter::pretty(QJsonObject { { QStringLiteral("p"), QStringLiteral("/x/y") } });
    // The writer's own bytes spell the path with \/ and the literal with a bare slash; both must
    // give the same string.
    for (const QByteArray& bytes : { written, QByteArray(R"({"p":"/x/y"})") }) {
        const JsonReader::Result result = JsonReader::parse(bytes);
        ASSERT_TRUE(result.value) << result.error.toStdString();
        EXPECT_EQ(result.value->toObject().value(QStringLiteral("p")).toString(), QStringLiteral("/x/y"));
    }
}

TEST(JsonReader, RefusesBadInputWithAReason)
{
    // Empty input, an array left open, a bare word, a string outside any array or object, bytes
    // that are not UTF-8, and a trailing comma.
    for (const QByteArray& bytes : { QByteArray(), QByteArray("["), QByteArray("x"), QByteArray("\"s\""),
             QByteArray("[\"\xff\xfe\"]"), QByteArray("{\"a\":1,}") }) {
        const JsonReader::Result result = JsonReader::parse(bytes);
        EXPECT_FALSE(result.value) << bytes.toStdString();
        EXPECT_FALSE(result.error.isEmpty());
    }
}

TEST(JsonStreamWriter, AUtf8ValuesSizeIsWhatItWrites)
{
    for (const char* text :
        { "", "plain", "a \"quoted\" \\ / path\n\r\t\b\f", "\x01\x1f\x7f", "中文 café" }) {
        quorvel::JsonStreamWriter writer(quorvel::JsonStreamWriter::Form::compact);
        writer.utf8Value(text);
        EXPECT_EQ(quorvel::JsonStreamWriter::utf8ValueSize(text), writer.bytes().size()) << text;
    }
}

TEST(JsonWriter, LoneSurrogatesReadBackUnchanged)
{
    const QChar high(char16_t(0xd83d));
    const QChar low(char16_t(0xdc00));
    struct Case {
        QString text;
        QByteArray written;
    };
    const Case cases[] = {
        { QString(low) + QStringLiteral("sktop"), "[\"\\udc00sktop\"]" },
        { QStringLiteral("é") + high, "[\"\xc3\xa9\\ud83d\"]" },
        { QString(high) + high + low, "[\"\\ud83d\xf0\x9f\x90\x80\"]" },
        { QString(low) + high, "[\"\\udc00\\ud83d\"]" },
    };
    for (const Case& c : cases) {
        const QByteArray bytes = JsonWriter::compact(QJsonArray { c.text });
        EXPECT_EQ(bytes, c.written);
        const JsonReader::Result read = JsonReader::parse(bytes);
        ASSERT_TRUE(read.value) << read.error.toStdString();
        EXPECT_EQ(read.value->toArray().at(0).toString(), c.text) << bytes.toStdString();
    }
}
