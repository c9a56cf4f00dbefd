/*
 * Pins down the clipboard text transforms by exact pairs of input and output. Most tests hand a
 * table of rows to expectRows, while thrownBy turns a rejected input into an error value that can
 * be compared. The redactor is also checked against a second implementation of itself, and the
 * byte decoder and the registry's lookup by id have tables of their own. ICU's default locale and
 * the current language are process-wide, so the tests that change them put them back.
 */
#include "core/execution/ClipboardTextTransforms.h"
#include "LanguageScope.h"
#include "core/execution/ActionRegistry.h"
#include "core/execution/ActionRegistryError.h"
#include "core/execution/SensitiveTextRedactor.h"
#include "core/execution/UnicodeText.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>

using namespace quorvel;
using namespace quorvel::ClipboardTextTransforms;

namespace {

// Both texts end at the first zero unit. QString::fromUtf16 takes a leading byte-order mark as a
// sign of the encoding, so a text that must begin with U+FEFF cannot be a row.
struct Row {
    const char16_t* input;
    const char16_t* expected;
};

void expectRows(QString (*transform)(const QString&), std::initializer_list<Row> rows)
{
    for (const Row& row : rows) {
        const QString input = QString::fromUtf16(row.input);
        // EXPECT rather than ASSERT, so one failing row does not hide the rows after it; the input
        // is printed to tell which row it was.
        EXPECT_EQ(transform(input), QString::fromUtf16(row.expected)) << input.toStdString();
    }
}

// Hands the error back by value so that callers can compare both case and message. An exception of
// another type is not caught here and fails the test by itself.
ActionRegistryError thrownBy(QString (*transform)(const QString&), const QString& input)
{
    try {
        transform(input);
    } catch (const ActionRegistryError& error) {
        return error;
    }
    ADD_FAILURE() << "no error for " << input.toStdString();
    // Reached when nothing was thrown. The failure is already recorded; this value just gives the
    // caller something to compare.
    return ActionRegistryError(ActionRegistryError::Case::missingTarget);
}

} // namespace

TEST(ClipboardTextTransformsTest, CleanFoldsSpacesAndEmptyLines)
{
    // Spaces and tabs fold to one space, and a line holding nothing else counts as empty, so "x\n
    // \ny" keeps one empty line between x and y. Both \r\n and a lone \r become \n. A no-break
    // space is kept inside a line, and the wide space U+3000 is trimmed at the ends but kept
    // inside.
    expectRows(cleanText,
        {
            { u"   alpha \t  beta   ", u"alpha beta" },
            { u"one\n\n\n\ntwo", u"one\n\ntwo" },
            { u"\n\n  \nfirst\r\nsecond\rthird\n\n", u"first\nsecond\nthird" },
            { u"\n \n\t\n", u"" },
            { u"a\u00A0b  c", u"a\u00A0b c" },
            { u"\u3000wide\u3000space\u3000", u"wide\u3000space" },
            { u"x\n \ny\n\t\n\nz", u"x\n\ny\n\nz" },
        });
}

TEST(ClipboardTextTransformsTest, RedactReplacesAddressesSecretsAndPhoneNumbers)
{
    expectRows(SensitiveTextRedactor::redact,
        {
            { u"write to jane.doe@example.com today", u"write to [email] today" },
            { u"MAIL Bob@Example.ORG", u"MAIL [email]" },
            { u"api_key: sk-12345 rest", u"api_key=[redacted] rest" },
            { u"API-Key=abc and Password = hunter2", u"API-Key=[redacted] and Password=[redacted]" },
            { u"call +1 (555) 123-4567 now", u"call [phone] now" },
            { u"pin 1234567 stays", u"pin 1234567 stays" },
            { u"due 2026-12-14", u"due [phone]" },
            { u"a1@b.cd and token:xyz 12345678901", u"[email] and token=[redacted] [phone]" },
            { u"no@domain no@x.y", u"no@domain no@x.y" },
            { u"a@b@c.com", u"a@[email]" },
        });
}

TEST(ClipboardTextTransformsTest, ScannersAgreeWithTheExpressions)
{
    // Edge cases for where a match starts and ends. Some differ by one character: "123456789" and
    // "1", seven spaces, "2" are nine long, while "12345678" and the same with six spaces are
    // eight. Others use digits outside ASCII, or the long s U+017F, which equals "s" when case is
    // ignored.
    const char16_t* samples[] = {
        u"a@b.cc",
        u"x.y+z@sub.domain.travel.",
        u"@@a@b.cc@d.ee",
        u"a@b.c",
        u"a@.cc",
        u"a@b..cc",
        u"a@b.c1d.ef",
        u"ſ@K.ſK",
        u"-@-.aa1",
        u"a@b.cc.d",
        u"a@b.cc.dd",
        u"%@%.aa",
        u"a@b.cc@d.ee",
        u"中文a@b.cc中文",
        u"a b@c.dd",
        u"a@b.c-d.ee",
        u"a@b.cc\u017F",
        u"first@one.com second@two.net",
        u"a@b.cc.",
        u"a@bcc",
        u"+12345678901",
        u"1+12345678901",
        u"12+345678901",
        u"+ 12345678",
        u"(123) 456-7890",
        u"12345678 9",
        u"123456789",
        u"12345678",
        u"1       2",
        u"1      2",
        u"1 2 3 4 5 6 7 8 9 0 x",
        u"١٢٣٤٥٦٧٨٩",
        u"𝟏𝟐𝟑𝟒𝟓𝟔𝟕𝟖𝟗",
        u"1.2.3.4.5.6.7.8.9.",
        u"9a12345678901b",
        u"tel:+86 138 0013 8000.",
        u"x/1/2/3/4/5/6/7/8/9/",
        u"token = 555 1234 5678",
    };
    for (const char16_t* sample : samples) {
        const QString text = QString::fromUtf16(sample);
        // Compares the two implementations with each other, so a mistake they share would pass
        // here; the exact results are fixed by the table of the redaction test.
        EXPECT_EQ(SensitiveTextRedactor::redact(text), SensitiveTextRedactor::redactByExpressions(text))
            << text.toStdString();
    }
}

TEST(ClipboardTextTransformsTest, CaseChangesUseFullMappingWhateverTheLocale)
{
    // Full mapping can change the length: "ß" becomes "SS" and the ligature "ﬁ" becomes "FI".
    expectRows(uppercased, { { u"straße ǆ ﬁ", u"STRASSE Ǆ FI" }, { u"i", u"I" } });
    // "İ" becomes "i" plus a combining dot, and the sigma that ends a word takes its final form.
    // Turkish rules would turn "I" into a dotless "ı", which the second row excludes.
    expectRows(lowercased, { { u"İSTANBUL ΟΔΟΣ", u"i̇stanbul οδος" }, { u"I", u"i" } });
    // A word starts after white space and just its first character is raised: "(hello)" stays as
    // it is because that character is a bracket, and the apostrophe in "don't" starts no new word.
    // The white space itself is kept. "ǆ" has a title form of its own, "ǅ", which differs from its
    // capital.
    expectRows(titleCased,
        {
            { u"hELLO wORLD", u"Hello World" },
            { u"  two\twords\nhere ", u"  Two\tWords\nHere " },
            { u"ǆemal straße", u"ǅemal Straße" },
            { u"(hello) don't", u"(hello) Don't" },
            { u"ΟΔΟΣ", u"Οδος" },
        });
}

TEST(ClipboardTextTransformsTest, SortIsStableAndIgnoresCaseUnderEveryLocale)
{
    // The default locale belongs to the whole process, so it is saved here and set again after the
    // loop.
    const icu::Locale previous = icu::Locale::getDefault();
    // "C" and "POSIX" are how ICU sees LANG=C.UTF-8 and LANG=POSIX; their own order puts capitals first.
    for (const char* locale : { "en_US", "en_US_POSIX", "c", "", "de_DE", "zh_Hans_CN" }) {
        SCOPED_TRACE(locale);
        // A fresh status for each locale, because ICU functions do nothing when they are handed a
        // status that already holds an error.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(locale), status);
        // Lines equal but for case keep their input order, so "B\nb\na" gives "a\nB\nb". A final
        // line break leaves an empty last line, which sorts first and makes the output begin with
        // \n. "Äpfel" comes before "apple" because the accent counts for less than f against p.
        expectRows(sortedLines,
            {
                { u"b\na\nB", u"a\nb\nB" },
                { u"B\nb\na", u"a\nB\nb" },
                { u"Zebra\napple\nMango", u"apple\nMango\nZebra" },
                { u"pear\r\napple\rÄpfel\nzebra\n", u"\nÄpfel\napple\npear\nzebra" },
                { u"x\n\nx", u"\nx\nx" },
            });
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(previous, status);
}

TEST(ClipboardTextTransformsTest, ClipboardBytesDecodeOnlyWhenTheyAreWellFormedUTF8)
{
    // An empty optional means that the whole input is refused; no part of it is salvaged. By the
    // numbers, c0 af spends two bytes on 0x2F, ed a0 80 would be 0xD800, and f4 90 80 80 would be
    // 0x110000, one past the last code point. "end\xe4\xb8" has two bytes of a three-byte
    // sequence.
    const struct {
        QByteArray bytes;
        std::optional<QString> text;
    } cases[] = {
        { "", u""_qs }, { "plain", u"plain"_qs },
        { "\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80", u"中文 😀"_qs },
        { "\xef\xbb\xbfkept", u"\ufeffkept"_qs }, { "caf\xe9", std::nullopt }, // Latin-1
        { "a\x80z", std::nullopt }, // stray continuation byte
        { "\xc0\xaf", std::nullopt }, // overlong "/"
        { "end\xe4\xb8", std::nullopt }, // cut short
        { "\xed\xa0\x80", std::nullopt }, // an encoded surrogate
        { "\xf4\x90\x80\x80", std::nullopt }, // beyond U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnicodeText::decodedUTF8(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

TEST(ClipboardTextTransformsTest, URLEncodingKeepsLettersMarksAndDigitsOfEveryScript)
{
    // A space becomes %20, not "+". Of the ASCII punctuation here, "-._~" stays and the rest is
    // escaped. An emoji is neither letter, mark nor digit, so its four UTF-8 bytes are escaped,
    // while the combining accent U+0301 is a mark and stays.
    expectRows(urlEncoded,
        {
            { u"a b/c", u"a%20b%2Fc" },
            { u"café 中文 ٣", u"café%20中文%20٣" },
            { u"-._~!*'()?&=+%", u"-._~%21%2A%27%28%29%3F%26%3D%2B%25" },
            { u"😀", u"%F0%9F%98%80" },
            { u"e\u0301", u"e\u0301" },
        });
    // The surrogate is appended as a QChar because a C++ literal cannot name one. The space before
    // it shows that the text comes back whole: it would be %20 if encoding had gone ahead up to
    // the surrogate.
    const QString loneSurrogate = QString::fromUtf16(u"a ") + QChar(0xD800);
    EXPECT_EQ(urlEncoded(loneSurrogate), loneSurrogate);
}

TEST(ClipboardTextTransformsTest, URLDecodingLeavesMalformedTextUnchanged)
{
    // "+" is not read as a space, and hex digits may be of either case. Well-formed escapes are
    // not enough: %FF%FE and a lone %C3 give bytes that are not UTF-8, so the text comes back as
    // it was.
    expectRows(urlDecoded,
        {
            { u"a%20b%2Fc", u"a b/c" },
            { u"a+b", u"a+b" },
            { u"%E4%B8%AD%e6%96%87", u"中文" },
            { u"100%", u"100%" },
            { u"%zz", u"%zz" },
            { u"%4", u"%4" },
            { u"%FF%FE", u"%FF%FE" },
            { u"%C3", u"%C3" },
            { u"中%20文", u"中 文" },
        });
    // An encoded byte-order mark is the user's character, kept like any other.
    EXPECT_EQ(urlDecoded(QStringLiteral("%EF%BB%BFx")), QString(QChar(0xFEFF)) + u'x');
}

TEST(ClipboardTextTransformsTest, JSONComesBackWithSortedKeysAndEscapedSlashes)
{
    expectRows(minifiedJSON,
        {
            { u"{ \"b\": 1, \"a\": [true, null, \"x/y\"] }", u"{\"a\":[true,null,\"x\\/y\"],\"b\":1}" },
            { u" [ ] ", u"[]" },
            { u"{\"n\": 1.5e3, \"s\": \"中\"}", u"{\"n\":1500,\"s\":\"中\"}" },
            // Integers keep every digit, even beyond what a double holds.
            { u"[12345678901234567890123, -0, 0.1, 2E-3]", u"[12345678901234567890123,-0,0.1,0.002]" },
            { u"{\"k\": 1, \"k\": 2, \"\\u0061\": \"\\u00e9\\ud83d\\ude00\\/\\t\"}",
                u"{\"a\":\"é😀\\/\\t\",\"k\":2}" },
            { u" \r\n{}\t", u"{}" },
        });
    // Two spaces per level, a space on both sides of the colon, an empty array on one line and no
    // line break at the end.
    expectRows(prettyPrintedJSON,
        {
            { u"{\"b\":{\"d\":1,\"c\":2},\"a\":[]}",
                u"{\n  \"a\" : [],\n  \"b\" : {\n    \"c\" : 2,\n    \"d\" : 1\n  }\n}" },
        });
}

TEST(ClipboardTextTransformsTest, JSONRejectsScalarsBadSyntaxDeepNestingAndLoneSurrogates)
{
    // The expected messages below are English, so the language must be fixed for as long as this
    // test compares them.
    fakes::LanguageScope english;
    const auto invalidJSON = ActionRegistryError(
        ActionRegistryError::Case::transformFailed, QStringLiteral("Clipboard does not contain valid JSON."));
    // Each input breaks one rule, among them a scalar at the top, a trailing comma, text after the
    // end, a leading zero, a raw tab inside a string and a comment. 1e400 is valid syntax but
    // beyond the range of a double. The 100000 open brackets would strain a parser that recurses
    // without a limit.
    for (const QString& input : { QStringLiteral("42"), QStringLiteral("\"text\""),
             QStringLiteral("{\"a\":}"), QStringLiteral("[1,]"), QStringLiteral("[1] x"),
             QString(QStringLiteral("[").repeated(100000)), QStringLiteral("[01]"), QStringLiteral("[1e400]"),
             QStringLiteral("[\"\\ud800\"]"), QStringLiteral("[\"a\tb\"]"), QStringLiteral("[\"\\x\"]"),
             QStringLiteral("[tru]"), QStringLiteral("{\"a\" 1}"), QStringLiteral("[.5]"),
             QStringLiteral("// c\n[]"), QStringLiteral("[1.]") }) {
        EXPECT_EQ(thrownBy(prettyPrintedJSON, input), invalidJSON) << input.left(20).toStdString();
        EXPECT_EQ(thrownBy(minifiedJSON, input), invalidJSON);
    }
    // The brackets balance, so this text is refused for its depth alone.
    const QString deep = QStringLiteral("[").repeated(5000) + QStringLiteral("]").repeated(5000);
    EXPECT_EQ(thrownBy(minifiedJSON, deep), invalidJSON);
    EXPECT_EQ(thrownBy(minifiedJSON, QString::fromUtf16(u"[\"") + QChar(0xDC00) + QString::fromUtf16(u"\"]")),
        ActionRegistryError(
            ActionRegistryError::Case::transformFailed, QStringLiteral("Text is not valid UTF-8.")));
}

TEST(ClipboardTextTransformsTest, EveryTransformIdHasItsFunctionAndDetail)
{
    // Ties each id to its detail key and, through a small sample, to its function. A new transform
    // needs a row here.
    const struct {
        const char* id;
        L10nKey detail;
        const char16_t* input;
        const char16_t* output;
    } rows[] = {
        { "cleanClipboardText", L10nKey::actionDetailCleanedClipboardText, u" a  b ", u"a b" },
        { "redactClipboardText", L10nKey::actionDetailRedactedClipboardText, u"x@y.zz", u"[email]" },
        { "uppercaseClipboardText", L10nKey::actionDetailUppercasedClipboardText, u"ab", u"AB" },
        { "lowercaseClipboardText", L10nKey::actionDetailLowercasedClipboardText, u"AB", u"ab" },
        { "titleCaseClipboardText", L10nKey::actionDetailTitleCasedClipboardText, u"ab cd", u"Ab Cd" },
        { "sortClipboardLines", L10nKey::actionDetailSortedClipboardLines, u"b\na", u"a\nb" },
        { "urlEncodeClipboardText", L10nKey::actionDetailURLEncodedClipboardText, u"a b", u"a%20b" },
        { "urlDecodeClipboardText", L10nKey::actionDetailURLDecodedClipboardText, u"a%20b", u"a b" },
        { "prettyPrintJSONClipboard", L10nKey::actionDetailFormattedJSON, u"[1]", u"[\n  1\n]" },
        { "minifyJSONClipboard", L10nKey::actionDetailMinifiedJSON, u"[ 1 ]", u"[1]" },
    };
    for (const auto& row : rows) {
        const std::optional<ClipboardTextTransform> transform
            = ActionRegistry::textTransform(QString::fromLatin1(row.id));
        // ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(transform) << row.id;
        EXPECT_EQ(transform->detailKey, row.detail) << row.id;
        EXPECT_EQ(transform->run(QString::fromUtf16(row.input)), QString::fromUtf16(row.output)) << row.id;
    }
    // Ids match by exact case, and an action that works on an image has no text transform.
    EXPECT_FALSE(ActionRegistry::textTransform(QStringLiteral("CleanClipboardText")));
    EXPECT_FALSE(ActionRegistry::textTransform(QStringLiteral("ocrClipboardImage")));
}

TEST(ClipboardTextTransformsTest, HugeAndHostileTextsFinish)
{
    // Long runs of address characters without a domain made a backtracking match quadratic.
    const QString blob = QStringLiteral("a").repeated(2 * 1024 * 1024) + QStringLiteral("@b");
    // The domain has no dot, so nothing matches and the text must come back unchanged.
    EXPECT_EQ(SensitiveTextRedactor::redact(blob), blob);
    const QString ats = QStringLiteral("a@").repeated(500000);
    EXPECT_EQ(SensitiveTextRedactor::redact(ats), ats);
    const QString digits = QStringLiteral("1 ").repeated(500000);
    // The million characters form one run that ends at its last digit, so a single mark replaces
    // all but the final space.
    EXPECT_EQ(SensitiveTextRedactor::redact(digits), QStringLiteral("[phone] "));
    const QString big = QStringLiteral("Mixed Case line\n").repeated(700000);
    // Each line has 16 characters with its break, 11.2 million in all. Cleaning removes just the
    // final line break.
    EXPECT_EQ(cleanText(big).size(), big.size() - 1);
    // Sorting moves the empty line after the last break to the front, so the size stays the same.
    EXPECT_EQ(sortedLines(big).size(), big.size());
}
