/*
 * Checks that a Markdown file's bytes survive being read into text, edited and written back.
 * Decoding gives the text and a format holding the original bytes, the encoding and the count of
 * bad bytes; the encoder takes the edited text, that format and the kept parts, and gives new
 * bytes or a refusal. Kept parts come from a MarkdownTextChanges that is first reset to the size
 * of the text and then told the edits in order; with an empty list the encoder compares the texts
 * instead. A table of files runs through two parameterised tests, and the tests after it build
 * their own bytes.
 */
#include "PinnedUserLanguages.h"
#include "core/markdown/MarkdownFileDecoder.h"
#include "core/markdown/MarkdownFileEncoder.h"
#include "core/markdown/MarkdownFileReader.h"
#include "core/markdown/MarkdownTextChanges.h"
#include "support/FileContents.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <ostream>

using namespace quorvel;

namespace {

// Each call is a complete conversion of its own, so its result can stand between raw bytes in
// joined(). Names such as GBK or EUC-KR are not among Qt's built-in converters and need a Qt with
// ICU.
QByteArray encoded(const char* encoding, const QString& text)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless);
    return encoder.encode(text);
}

struct RoundTripCase {
    const char* name;
    QByteArray bytes;
    std::optional<QString> text; // nothing: what a guess on a few letters reads is not pinned
    // The UTF-16 cases give two bytes and their length, because one of the two is a NUL, at which
    // a plain literal would end.
    QByteArray typed = "x"; // an x typed at the end, in the file's encoding
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoundTripCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const RoundTripCase& file, std::ostream* out)
{
    *out << file.name;
}

using KeptParts = QList<MarkdownTextChanges::Kept>;

// The parts kept as the editor tells them, and none: found by comparing the texts.
QList<KeptParts> bothWays(const MarkdownTextChanges& changes)
{
    // kept() is asked here, at the call, so bothWays() has to come after the last note() it should
    // know of.
    return { changes.kept(), KeptParts() };
}

class MarkdownFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {
protected:
    // Goes through a real file, so the cases cover opening and reading as well as decoding. The
    // folder goes away with the fixture.
    MarkdownFileReader::Outcome read() const
    {
        const QString path = folder.filePath(QStringLiteral("doc.md"));
        writeFileContents(path, GetParam().bytes);
        return MarkdownFileReader::read(path);
    }

    QTemporaryDir folder;
    // Built before the test body runs and destroyed after it, so it is in place whenever read()
    // makes its guess.
    test::PinnedUserLanguages languages;
};

TEST_P(MarkdownFileRoundTrip, KeepsEveryByteTheUserDidNotEdit)
{
    const MarkdownFileReader::Outcome outcome = read();
    ASSERT_TRUE(outcome.text) << outcome.error.toStdString();
    // The text holds line breaks as \n alone; the ending the file uses has to come back from the
    // format.
    EXPECT_FALSE(outcome.text->contains(u'\r'));
    if (GetParam().text) {
        EXPECT_EQ(outcome.text->toStdString(), GetParam().text->toStdString());
    }
    const QString& text = *outcome.text;
    // Every byte lies under one character of the text, or before all of them.
    const std::optional<MarkdownFileDecoder::Decoded> decoded
        = MarkdownFileDecoder::decode(outcome.format.bytes, outcome.format.encoding);
    // Both optionals are dereferenced below, so the test has to stop here if either is empty.
    ASSERT_TRUE(decoded && decoded->lengths);
    EXPECT_EQ(decoded->text, text);
    const std::vector<quint8>& lengths = *decoded->lengths;
    // The sum starts at the header, the bytes before the first character. In the Crlf case 22
    // characters cover 26 bytes: three line breaks and the é take two bytes each. A byte order
    // mark adds its three through the header.
    EXPECT_EQ(std::accumulate(lengths.begin(), lengths.end(), decoded->header), GetParam().bytes.size());

    MarkdownTextChanges changes;
    changes.reset(text.size());
    for (const KeptParts& kept : bothWays(changes)) {
        const MarkdownFileEncoder::Encoded unchanged
            = MarkdownFileEncoder::encode(text, outcome.format, kept);
        EXPECT_EQ(unchanged.refusal, MarkdownFileEncoder::Refusal::none);
        EXPECT_EQ(unchanged.bytes.toHex(' ').toStdString(), GetParam().bytes.toHex(' ').toStdString());
    }
    // One character added and none removed, at the old end of the text. The changes were reset to
    // the size before the edit, which is why text itself is left as it was.
    changes.note(text.size(), 0, 1);
    for (const KeptParts& kept : bothWays(changes)) {
        const MarkdownFileEncoder::Encoded typed
            = MarkdownFileEncoder::encode(text + QStringLiteral("x"), outcome.format, kept);
        EXPECT_EQ(typed.refusal, MarkdownFileEncoder::Refusal::none);
        EXPECT_EQ(typed.bytes.toHex(' ').toStdString(),
            QByteArray(GetParam().bytes + GetParam().typed).toHex(' ').toStdString());
        // The format handed back describes the bytes just written, no longer those first read, so
        // a later encode can start from it.
        EXPECT_EQ(typed.format.bytes, typed.bytes);
    }
}

// A character the file's encoding cannot hold, or a � written where a bad byte stood, is never
// written without the user's word; a bad byte deleted is gone, and the others keep their bytes.
TEST_P(MarkdownFileRoundTrip, RefusesWhatItCannotWriteTheSameWay)
{
    const MarkdownFileReader::Outcome outcome = read();
    ASSERT_TRUE(outcome.text);
    const QString& text = *outcome.text;
    const MarkdownFileFormat& format = outcome.format;
    // GB18030, like UTF-8 and UTF-16, holds every character.
    const bool holdsEveryCharacter = format.encoding.startsWith("UTF-") || format.encoding == "GB18030";
    // No kept parts are passed, so this also goes through the comparison of texts. The emoji lies
    // outside the basic plane and takes two UTF-16 units.
    const MarkdownFileEncoder::Encoded typed
        = MarkdownFileEncoder::encode(text + QStringLiteral("🙂"), format);
    EXPECT_EQ(typed.refusal,
        holdsEveryCharacter ? MarkdownFileEncoder::Refusal::none
                            : MarkdownFileEncoder::Refusal::outsideEncoding);
    if (!format.isDamaged())
        return;
    const qsizetype badByte = text.indexOf(QChar::ReplacementCharacter);
    MarkdownTextChanges changes;
    changes.reset(text.size());
    changes.note(badByte, 1, 0);
    const QString cut = QString(text).remove(badByte, 1);
    const MarkdownFileEncoder::Encoded written = MarkdownFileEncoder::encode(cut, format, changes.kept());
    ASSERT_EQ(written.refusal, MarkdownFileEncoder::Refusal::none);
    EXPECT_EQ(written.bytes.size(), GetParam().bytes.size() - 1);
    EXPECT_EQ(written.format.badBytes, format.badBytes - 1);
    // Reading the result again shows that losing the bad byte does not change what encoding the
    // file is taken for.
    const std::optional<MarkdownFileReader::Decoded> reread = MarkdownFileReader::decode(written.bytes);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->text, cut);

    const QString pasted = text + QChar(QChar::ReplacementCharacter);
    EXPECT_EQ(MarkdownFileEncoder::encode(pasted, format).refusal,
        MarkdownFileEncoder::Refusal::damagedBytesEdited);
    const MarkdownFileEncoder::Encoded replaced = MarkdownFileEncoder::encode(
        pasted, format, {}, MarkdownFileEncoder::ReplacementCharacters::written);
    EXPECT_EQ(replaced.bytes, GetParam().bytes + "\xef\xbf\xbd");
    EXPECT_EQ(replaced.format.badBytes, format.badBytes);
}

// Puts converter output and hand-written codes together, for byte pairs the converter would not
// produce itself. A literal passed as a part ends at its first NUL.
QByteArray joined(std::initializer_list<QByteArray> parts)
{
    QByteArray bytes;
    for (const QByteArray& part : parts)
        bytes += part;
    return bytes;
}

// Its accents give many valid multi-byte sequences, so one bad byte among them reads as damage to
// a UTF-8 file. It has 38 characters but 46 bytes in UTF-8, so positions in the text are not
// positions in the bytes.
const QString creme = QStringLiteral("Les élèves ont mangé une crème brûlée…");
const QString notes = QStringLiteral("# Notes\n\nHello 中文 é\n");
// A Windows memo: 髙 and 﨑 as NEC's selection of IBM's extension letters write them (EE E0,
// ED 95), and 纊 as NEC's own (ED 40), where the converter writes IBM's copies.
const QByteArray memo = joined({ encoded("Shift_JIS", QStringLiteral("# 会議のメモ\n\n来週の会議には")),
    "\xEE\xE0", encoded("Shift_JIS", QStringLiteral("橋さんと")), "\xED\x95",
    encoded("Shift_JIS",
        QStringLiteral("山さんが出席します。資料は事前に共有してください。\n"
                       "会議室は三階の大きな部屋です。よろしくお願いいたします。\n")),
    "\xED\x40", encoded("Shift_JIS", QStringLiteral("の件も話し合います。\n")) });
// Big5's box drawing letters at A2A4–A2A7, which it also has at F9F9–F9FE.
const QByteArray boxes
    = joined({ encoded("Big5", QStringLiteral("# 表格\n\n這是一個用繁體中文寫的文件，今天天氣很好。\n")),
        "\xA2\xA4\xA2\xA5\xA2\xA6\xA2\xA7", encoded("Big5", QStringLiteral("\n我們明天去公園散步吧。\n")) });

INSTANTIATE_TEST_SUITE_P(Files, MarkdownFileRoundTrip,
    ::testing::Values(RoundTripCase { "Utf8WithABadByte", creme.toUtf8() + "\xff", creme + QChar(0xFFFD) },
        RoundTripCase { "Utf8WithOneAccentAndABadByte", QByteArrayLiteral("Caf\xc3\xa9 \xff au lait\n"),
            QStringLiteral("Café \uFFFD au lait\n") },
        RoundTripCase { "Utf8WithBadBytesAndARealReplacementCharacter",
            creme.toUtf8() + "\xc3\n\xef\xbf\xbd \xed\xa0\x80 " + creme.toUtf8() + "\n",
            creme + QStringLiteral("\uFFFD\n\uFFFD \uFFFD\uFFFD\uFFFD ") + creme + QStringLiteral("\n") },
        RoundTripCase { "Utf8EndingInACharacterCutShort", creme.toUtf8() + "\n\xe2\x82",
            creme + QStringLiteral("\n\uFFFD\uFFFD") },
        RoundTripCase { "ShortGbk", encoded("GBK", QStringLiteral("你好世界")), std::nullopt },
        RoundTripCase { "GbkLinesWithCrlf",
            encoded("GBK",
                QStringLiteral(
                    "# 周报\r\n\r\n本周完成了日历窗口的开发工作，并且修复了若干问题。\r\n下周继续完善编辑器。\r\n")),
            QStringLiteral(
                "# 周报\n\n本周完成了日历窗口的开发工作，并且修复了若干问题。\n下周继续完善编辑器。\n") },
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
            "Utf8ByteOrderMark", QByteArrayLiteral("\xef\xbb\xbf# Titre\n"), QStringLiteral("# Titre\n") },
        RoundTripCase { "Utf8ByteOrderMarkAndABadByte", "\xef\xbb\xbf" + creme.toUtf8() + "\xff\n",
            creme + QStringLiteral("\uFFFD\n") },
        RoundTripCase { "ByteOrderMarkAfterABadByte", creme.toUtf8() + "\xff\xef\xbb\xbf" + "abc\n",
            creme + QStringLiteral("\uFFFD\uFEFFabc\n") },
        RoundTripCase {
            "Utf16BigEndian", "\xfe\xff" + encoded("UTF-16BE", notes), notes, QByteArray("\0x", 2) },
        RoundTripCase {
            "Utf16LittleEndian", "\xff\xfe" + encoded("UTF-16LE", notes), notes, QByteArray("x\0", 2) },
        RoundTripCase { "Cp932Duplicates", memo,
            QStringLiteral(
                "# 会議のメモ\n\n来週の会議には髙橋さんと﨑山さんが出席します。資料は事前に共有してください。\n"
                "会議室は三階の大きな部屋です。よろしくお願いいたします。\n纊の件も話し合います。\n") },
        RoundTripCase { "Big5Duplicates", boxes,
            QStringLiteral(
                "# 表格\n\n這是一個用繁體中文寫的文件，今天天氣很好。\n═╞╪╡\n我們明天去公園散步吧。\n") },
        // The editor holds each of these as a line break.
        RoundTripCase { "ParagraphSeparators", QStringLiteral("one\u2029two\uFDD0three\uFDD1four\n").toUtf8(),
            QStringLiteral("one\ntwo\nthree\nfour\n") },
        RoundTripCase { "Empty", QByteArray(), QString() }),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST(MarkdownFileRoundTrip, KeepsTheBadBytesAnEditLeftAlone)
{
    const QByteArray bytes = creme.toUtf8() + "\xff\n" + creme.toUtf8() + "\xfe\n";
    const std::optional<MarkdownFileReader::Decoded> read = MarkdownFileReader::decode(bytes);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->format.isDamaged());
    QString edited = read->text;
    edited.replace(edited.indexOf(QStringLiteral("mangé")), 5, QStringLiteral("aimé"));
    const MarkdownFileEncoder::Encoded encoded = MarkdownFileEncoder::encode(edited, read->format);
    ASSERT_EQ(encoded.refusal, MarkdownFileEncoder::Refusal::none);
    const QByteArray mange = QStringLiteral("mangé").toUtf8();
    // The same replacement made directly on the bytes: all the rest, FF and FE included, must come
    // out untouched.
    EXPECT_EQ(encoded.bytes, QByteArray(bytes).replace(bytes.indexOf(mange), mange.size(), "aimé"));
    // A replacement character typed between the two is no bad byte of the file.
    edited.insert(edited.indexOf(u'\n') + 1, QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(MarkdownFileEncoder::encode(edited, read->format).refusal,
        MarkdownFileEncoder::Refusal::damagedBytesEdited);
}

// Edits the editor tells, as (position, removed, added text), made one after the other.
struct Edit {
    // Counted in UTF-16 units, not bytes, and in the text as the earlier edits left it.
    qsizetype position;
    qsizetype removed;
    QString added;
};

struct EditedBytes {
    QByteArray bytes;
    MarkdownFileEncoder::Encoded encoded;
};

// Decodes the bytes, applies the edits to the text and tells each to the changes in the same
// order, then encodes with the kept parts. Text and changes must move in step, or the kept parts
// would point at the wrong characters.
EditedBytes edited(const QByteArray& bytes, const std::vector<Edit>& edits)
{
    const std::optional<MarkdownFileReader::Decoded> read = MarkdownFileReader::decode(bytes);
    // An unread file gives empty bytes, which match no case below, so the case fails under its
    // name.
    if (!read)
        return {};
    QString text = read->text;
    MarkdownTextChanges changes;
    changes.reset(text.size());
    for (const Edit& edit : edits) {
        text.replace(edit.position, edit.removed, edit.added);
        changes.note(edit.position, edit.removed, edit.added.size());
    }
    return { bytes, MarkdownFileEncoder::encode(text, read->format, changes.kept()) };
}

// The bad bytes an edit did not take keep their bytes, however many edits there are around them,
// and of two bad bytes alike the one deleted is the one that goes.
TEST(MarkdownFileRoundTrip, EditsTakeOnlyTheBadBytesTheyDeleted)
{
    // line is the prose in bytes, and after is the index of the first character behind it in the
    // text: 46 bytes, but index 38.
    const QByteArray line = creme.toUtf8();
    const qsizetype after = creme.size();
    const struct {
        const char* name;
        QByteArray bytes;
        std::vector<Edit> edits;
        QByteArray written;
    } cases[] = {
        { "lines 1 and 3 edited, the bad byte on line 2", line + "\n\xff two\nthree\n",
            { { 0, 0, u"A"_qs }, { after + 8, 0, u"B"_qs } }, "A" + line + "\n\xff two\nBthree\n" },
        { "the second of two different side by side", line + "\xff\xfe", { { after + 1, 1, {} } },
            line + "\xff" },
        { "the first of two different side by side", line + "\xff\xfe", { { after, 1, {} } }, line + "\xfe" },
        { "a bad byte and a letter, the second pair",
            line
                + "\xff"
                  "a\xfe"
                  "a",
            { { after + 2, 2, {} } },
            line
                + "\xff"
                  "a" },
        { "a bad byte and a letter, the first pair",
            line
                + "\xff"
                  "a\xfe"
                  "a",
            { { after, 2, {} } },
            line
                + "\xfe"
                  "a" },
        { "a bad byte typed over and the typing undone", line + "\xff\xfe",
            { { after, 1, u"x"_qs }, { after, 1, u"\uFFFD"_qs } }, line + "\xff\xfe" },
        { "one of the bad bytes of a character cut short",
            line
                + "\xe2\x82"
                  "x",
            { { after + 1, 1, {} } },
            line
                + "\xe2"
                  "x" },
        { "a letter beside a bad byte replaced",
            line
                + "\xff"
                  "a\xfe",
            { { after + 1, 1, u"é"_qs } }, line + "\xff\xc3\xa9\xfe" },
    };
    for (const auto& c : cases) {
        const EditedBytes result = edited(c.bytes, c.edits);
        EXPECT_EQ(result.encoded.refusal, MarkdownFileEncoder::Refusal::none) << c.name;
        EXPECT_EQ(result.encoded.bytes.toHex(' ').toStdString(), c.written.toHex(' ').toStdString())
            << c.name;
    }
}

// Deleting what stands between bad bytes that would together read as a character writes them as
// �, and only with the user's word.
TEST(MarkdownFileRoundTrip, BadBytesADeletionBringsTogetherAreWrittenOnlyWithTheUsersWord)
{
    // E2 82 AC is the euro sign in UTF-8. The x keeps the three bytes apart, so each of them is
    // bad by itself.
    const QByteArray bytes = creme.toUtf8()
        + "\xe2\x82"
          "x\xac\n";
    const std::optional<MarkdownFileReader::Decoded> read = MarkdownFileReader::decode(bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->format.badBytes, 3);
    const QString cut = QString(read->text).remove(creme.size() + 2, 1);
    MarkdownTextChanges changes;
    changes.reset(read->text.size());
    changes.note(creme.size() + 2, 1, 0);
    EXPECT_EQ(MarkdownFileEncoder::encode(cut, read->format, changes.kept()).refusal,
        MarkdownFileEncoder::Refusal::damagedBytesEdited);
    const MarkdownFileEncoder::Encoded written = MarkdownFileEncoder::encode(
        cut, read->format, changes.kept(), MarkdownFileEncoder::ReplacementCharacters::written);
    // Each of the three becomes a real U+FFFD of three bytes, so none is left to count as bad.
    // Kept as they were, they would have read back as one euro sign.
    EXPECT_EQ(written.bytes, creme.toUtf8() + "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\n");
    EXPECT_EQ(written.format.badBytes, 0);
}

// A letter typed where an encoding's shift sequence holds the bytes around it in another
// character set would read as another letter beside the kept bytes: the text is written anew.
TEST(MarkdownFileRoundTrip, AnEncodingWithShiftSequencesKeepsOnlyWhatReadsTheSame)
{
    const QString japanese = QStringLiteral("日本語です。\nこんにちは\n");
    const QByteArray bytes = encoded("ISO-2022-JP", japanese);
    // The encoding is named here rather than guessed, so the test depends only on the decoder and
    // the encoder.
    const std::optional<MarkdownFileDecoder::Decoded> read
        = MarkdownFileDecoder::decode(bytes, "ISO-2022-JP");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->text, japanese);
    // An x between two kanji, where a single byte would be taken for half of a two-byte letter; an
    // x after the last line break; and no edit at all.
    const QString edits[] = { QString(japanese).insert(2, u'x'), QString(japanese).append(u'x'), japanese };
    for (const QString& edited : edits) {
        const MarkdownFileEncoder::Encoded written = MarkdownFileEncoder::encode(edited, read->format);
        ASSERT_EQ(written.refusal, MarkdownFileEncoder::Refusal::none);
        // The edited texts are compared after reading them back, not byte by byte, since the shift
        // sequences may fall differently when the text is written anew.
        const std::optional<MarkdownFileDecoder::Decoded> reread
            = MarkdownFileDecoder::decode(written.bytes, "ISO-2022-JP");
        ASSERT_TRUE(reread);
        EXPECT_EQ(reread->text, edited);
    }
    EXPECT_EQ(MarkdownFileEncoder::encode(japanese, read->format).bytes, bytes);
}

// A file whose lines end in more than one way gets the ending most of them use, on the lines the
// user left too; a paragraph separator stays one.
TEST(MarkdownFileRoundTrip, MixedLineEndingsBecomeTheMostUsed)
{
    // Three lines end in CRLF, one in LF and one in a paragraph separator, so CRLF is the most
    // used.
    const QByteArray bytes = QStringLiteral("a\r\nb\r\nc\nd\u2029e\r\n").toUtf8();
    const std::optional<MarkdownFileReader::Decoded> read = MarkdownFileReader::decode(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, QStringLiteral("a\nb\nc\nd\ne\n"));
    const MarkdownFileEncoder::Encoded typed
        = MarkdownFileEncoder::encode(read->text + QStringLiteral("f\n"), read->format);
    // The line c, which nobody edited, changes from LF to CRLF, and the new line f gets CRLF too;
    // only the U+2029 after d is kept.
    EXPECT_EQ(typed.bytes, QStringLiteral("a\r\nb\r\nc\r\nd\u2029e\r\nf\r\n").toUtf8());
}

// A text in a legacy encoding with hardly a multi-byte UTF-8 character is no damaged UTF-8.
TEST(MarkdownFileRoundTrip, ALegacyTextIsNotTakenForDamagedUtf8)
{
    const test::PinnedUserLanguages languages;
    // E9 and E8 would each open a three-byte UTF-8 sequence, but a space and an m follow them. No
    // valid multi-byte character is left to speak for UTF-8.
    const std::optional<MarkdownFileReader::Decoded> read
        = MarkdownFileReader::decode(QByteArrayLiteral("Caf\xe9 cr\xe8me\n"));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->format.isUtf8());
    EXPECT_EQ(read->text, QStringLiteral("Café crème\n"));
}

// A CRLF counts once and not also as a lone LF: in "a\r\nb\r\nc\n" it wins by two to one. With one
// of each the earlier wins, so "a\r\nb\n" gives CRLF and "a\nb\r\n" gives LF. Text without a line
// break gives LF.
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
    // Whatever ending wins, decoding turns all three kinds into \n, even when they are mixed in
    // one file.
    const std::optional<MarkdownFileDecoder::Decoded> decoded
        = MarkdownFileDecoder::decode(QByteArrayLiteral("a\r\nb\rc\n"), QByteArrayLiteral("UTF-8"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->text, QStringLiteral("a\nb\nc\n"));
}

} // namespace
