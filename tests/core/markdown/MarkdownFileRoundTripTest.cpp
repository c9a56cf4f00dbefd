#include "PinnedUserLanguages.h"
#include "core/markdown/MarkdownFileEncoder.h"
#include "core/markdown/MarkdownFileReader.h"
#include "support/FileContents.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace quorvel;

namespace {

QByteArray encoded(const char* encoding, const QString& text)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless);
    return encoder.encode(text);
}

struct RoundTripCase {
    const char* name;
    QByteArray bytes;
    std::optional<QString> text; // nothing: what a guess on a few letters reads is not pinned
};

void PrintTo(const RoundTripCase& file, std::ostream* out)
{
    *out << file.name;
}

class MarkdownFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {
protected:
    MarkdownFileReader::Outcome read() const
    {
        const QString path = folder.filePath(QStringLiteral("doc.md"));
        writeFileContents(path, GetParam().bytes);
        return MarkdownFileReader::read(path);
    }

    QTemporaryDir folder;
    test::PinnedUserLanguages languages;
};

TEST_P(MarkdownFileRoundTrip, KeepsEveryByteTheUserDidNotEdit)
{
    const MarkdownFileReader::Outcome outcome = read();
    ASSERT_TRUE(outcome.text) << outcome.error.toStdString();
    EXPECT_FALSE(outcome.text->contains(u'\r'));
    if (GetParam().text) {
        EXPECT_EQ(outcome.text->toStdString(), GetParam().text->toStdString());
    }
    const QString& text = *outcome.text;
    const MarkdownFileEncoder::Encoded unchanged = MarkdownFileEncoder::encode(text, text, outcome.format);
    EXPECT_EQ(unchanged.refusal, MarkdownFileEncoder::Refusal::none);
    EXPECT_EQ(unchanged.bytes.toHex(' ').toStdString(), GetParam().bytes.toHex(' ').toStdString());
    const MarkdownFileEncoder::Encoded typed
        = MarkdownFileEncoder::encode(text + QStringLiteral("x"), text, outcome.format);
    EXPECT_EQ(typed.refusal, MarkdownFileEncoder::Refusal::none);
    EXPECT_EQ(
        typed.bytes.toHex(' ').toStdString(), QByteArray(GetParam().bytes + "x").toHex(' ').toStdString());
}

// A character the file's encoding cannot hold, or an edit over bytes that are not text, is
// never written without the user's word.
TEST_P(MarkdownFileRoundTrip, RefusesWhatItCannotWriteTheSameWay)
{
    const MarkdownFileReader::Outcome outcome = read();
    ASSERT_TRUE(outcome.text);
    const QString& text = *outcome.text;
    // GB18030, like UTF-8, holds every character.
    const bool holdsEmoji
        = outcome.format.isUtf8() || outcome.format.encoding.compare("GB18030", Qt::CaseInsensitive) == 0;
    const MarkdownFileEncoder::Encoded typed
        = MarkdownFileEncoder::encode(text + QStringLiteral("🙂"), text, outcome.format);
    EXPECT_EQ(typed.refusal,
        holdsEmoji ? MarkdownFileEncoder::Refusal::none : MarkdownFileEncoder::Refusal::outsideEncoding);
    if (!outcome.format.isDamaged())
        return;
    // A bad byte deleted is gone; the others keep their bytes.
    const QString cut = QString(text).remove(text.indexOf(QChar::ReplacementCharacter), 1);
    const MarkdownFileEncoder::Encoded written = MarkdownFileEncoder::encode(cut, text, outcome.format);
    ASSERT_EQ(written.refusal, MarkdownFileEncoder::Refusal::none);
    EXPECT_EQ(written.damagedBytes, outcome.format.damagedBytes.mid(1));
    const std::optional<MarkdownFileReader::Decoded> reread = MarkdownFileReader::decode(written.bytes);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->text, cut);
    EXPECT_EQ(reread->format.damagedBytes, written.damagedBytes);
    MarkdownFileFormat replaced = outcome.format;
    replaced.damagedBytes.clear();
    EXPECT_EQ(MarkdownFileEncoder::encode(text, text, replaced).bytes, text.toUtf8());
}

const QString creme = QStringLiteral("Les élèves ont mangé une crème brûlée…");

INSTANTIATE_TEST_SUITE_P(Files, MarkdownFileRoundTrip,
    ::testing::Values(RoundTripCase { "Utf8WithABadByte", creme.toUtf8() + "\xff", creme + QChar(0xFFFD) },
        RoundTripCase { "Utf8WithOneAccentAndABadByte", QByteArrayLiteral("Caf\xc3\xa9 \xff au lait\n"),
            QStringLiteral("Café \uFFFD au lait\n") },
        RoundTripCase { "Utf8WithBadBytesAndARealReplacementCharacter",
            creme.toUtf8() + "\xc3\n\xef\xbf\xbd \xed\xa0\x80 " + creme.toUtf8() + "\n",
            creme + QStringLiteral("\uFFFD\n\uFFFD \uFFFD\uFFFD\uFFFD ") + creme + QStringLiteral("\n") },
        RoundTripCase { "ShortGbk", encoded("GBK", QStringLiteral("你好世界")), std::nullopt },
        RoundTripCase { "ShortEucKr", encoded("EUC-KR", QStringLiteral("안녕하세요 세계")),
            QStringLiteral("안녕하세요 세계") },
        RoundTripCase {
            "ShortLatin2", encoded("ISO-8859-2", QStringLiteral("Zażółć gęślą jaźń.")), std::nullopt },
        RoundTripCase {
            "ShortKoi8u", encoded("KOI8-U", QStringLiteral("Ґанок, їжак і єнот.")), std::nullopt },
        RoundTripCase { "Crlf", QByteArrayLiteral("# Notes\r\n\r\nCafé au lait\r\n"),
            QStringLiteral("# Notes\n\nCafé au lait\n") },
        RoundTripCase { "Latin1Crlf",
            QByteArrayLiteral("Caf\xe9 cr\xe8me br\xfbl\xe9"
                              "e\r\nna\xefve\r\n"),
            QStringLiteral("Café crème brûlée\nnaïve\n") },
        RoundTripCase {
            "Utf8ByteOrderMark", QByteArrayLiteral("\xef\xbb\xbf# Titre\n"), QStringLiteral("# Titre\n") }),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST(MarkdownFileRoundTrip, KeepsTheBadBytesAnEditLeftAlone)
{
    const QByteArray bytes = creme.toUtf8() + "\xff\n" + creme.toUtf8() + "\xfe\n";
    const std::optional<MarkdownFileReader::Decoded> read = MarkdownFileReader::decode(bytes);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->format.isDamaged());
    QString edited = read->text;
    edited.replace(edited.indexOf(QStringLiteral("mangé")), 5, QStringLiteral("aimé"));
    const MarkdownFileEncoder::Encoded encoded
        = MarkdownFileEncoder::encode(edited, read->text, read->format);
    ASSERT_EQ(encoded.refusal, MarkdownFileEncoder::Refusal::none);
    const QByteArray mange = QStringLiteral("mangé").toUtf8();
    EXPECT_EQ(encoded.bytes, QByteArray(bytes).replace(bytes.indexOf(mange), mange.size(), "aimé"));
    // A replacement character typed between the two is no bad byte of the file.
    edited.insert(edited.indexOf(u'\n') + 1, QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(MarkdownFileEncoder::encode(edited, read->text, read->format).refusal,
        MarkdownFileEncoder::Refusal::damagedBytesEdited);
}

// A deletion that could have taken one bad byte or another asks; where either leaves the same
// bytes it does not.
TEST(MarkdownFileRoundTrip, ADeletionThatCouldTakeEitherOfTwoBadBytesAsks)
{
    struct Case {
        const char* name;
        QByteArray tail; // after the creme, as read
        qsizetype from; // of the text after the creme, deleted
        qsizetype count;
        std::optional<QByteArray> written; // the tail written, or nothing when it asks
    };
    const std::vector<Case> cases {
        { "one of two different side by side", "\xff\xfe", 1, 1, std::nullopt },
        { "one of two alike side by side", "\xff\xff", 1, 1, QByteArray("\xff") },
        { "a bad byte and a letter repeated",
            "\xff"
            "a\xfe"
            "a",
            2, 2, std::nullopt },
        { "a bad byte apart from the other",
            "\xff"
            "ab\xfe",
            1, 1,
            QByteArray("\xff"
                       "b\xfe") },
    };
    for (const Case& c : cases) {
        const std::optional<MarkdownFileReader::Decoded> read
            = MarkdownFileReader::decode(creme.toUtf8() + c.tail);
        ASSERT_TRUE(read) << c.name;
        const QString edited = QString(read->text).remove(creme.size() + c.from, c.count);
        const MarkdownFileEncoder::Encoded encoded
            = MarkdownFileEncoder::encode(edited, read->text, read->format);
        if (!c.written) {
            EXPECT_EQ(encoded.refusal, MarkdownFileEncoder::Refusal::damagedBytesEdited) << c.name;
            continue;
        }
        EXPECT_EQ(encoded.refusal, MarkdownFileEncoder::Refusal::none) << c.name;
        EXPECT_EQ(encoded.bytes, creme.toUtf8() + *c.written) << c.name;
    }
}

// A text in a legacy encoding with hardly a multi-byte UTF-8 character is no damaged UTF-8.
TEST(MarkdownFileRoundTrip, ALegacyTextIsNotTakenForDamagedUtf8)
{
    const test::PinnedUserLanguages languages;
    const std::optional<MarkdownFileReader::Decoded> read
        = MarkdownFileReader::decode(QByteArrayLiteral("Caf\xe9 cr\xe8me\n"));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->format.isUtf8());
    EXPECT_EQ(read->text, QStringLiteral("Café crème\n"));
}

TEST(MarkdownFileLineEndings, MostLinesDecideAndThenTheFirst)
{
    using Ending = MarkdownFileFormat::LineEnding;
    const std::pair<const char*, Ending> cases[] = {
        { "one line", Ending::lf },
        { "a\nb\n", Ending::lf },
        { "a\r\nb\r\nc\n", Ending::crlf },
        { "a\nb\r\nc\r\n", Ending::crlf },
        { "a\r\nb\n", Ending::crlf },
        { "a\nb\r\n", Ending::lf },
        { "a\rb\r", Ending::cr },
    };
    for (const auto& [text, ending] : cases)
        EXPECT_EQ(MarkdownFileFormat::lineEndingOf(QString::fromLatin1(text)), ending) << text;
    EXPECT_EQ(MarkdownFileFormat::withLineFeeds(QStringLiteral("a\r\nb\rc\n")), QStringLiteral("a\nb\nc\n"));
}

} // namespace
