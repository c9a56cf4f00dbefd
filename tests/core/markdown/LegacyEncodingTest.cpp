/*
 * Encodes known texts into legacy encodings and checks that MarkdownFileReader::decode gives the
 * same letters back. LegacySample names an encoding and a text and runs under the default
 * PinnedUserLanguages; ShortText adds an interface language and a locale, which matter when there
 * are only a few words to judge by. Both rely on encoded(), which gives an empty array when a text
 * does not fit its encoding, and the tests rule that out before they decode. The last test checks
 * which encodings a list of language tags leads to.
 */
#include "PinnedUserLanguages.h"
#include "core/markdown/MarkdownFileReader.h"
#include "core/markdown/UserLanguageEncodings.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

#include <ostream>

using namespace quorvel;

namespace {

// The name becomes part of the test's name, so it must be unique and made of letters and digits;
// the encoding must be a name that QStringEncoder understands.
struct LegacySample {
    const char* name;
    const char* encoding;
    QString text;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// LegacySample; without it a failing parameter is printed as raw bytes.
void PrintTo(const LegacySample& sample, std::ostream* out)
{
    *out << sample.name << " in " << sample.encoding;
}

// Gives an empty array when a character has no place in the encoding: € in ISO-8859-1, for
// example, sets the encoder's error state.
QByteArray encoded(const LegacySample& sample)
{
    QStringEncoder encoder(sample.encoding, QStringEncoder::Flag::Stateless);
    // encode() returns an object that converts only when it is turned into a QByteArray, so the
    // bytes must be stored before hasError() is read.
    const QByteArray bytes = encoder.encode(sample.text);
    return encoder.hasError() ? QByteArray() : bytes;
}

// The member is built before the test body and destroyed after it, so decode() runs under the same
// languages for each sample.
class LegacyEncodedFile : public ::testing::TestWithParam<LegacySample> {
    test::PinnedUserLanguages m_languages;
};

// A file in a legacy encoding opens with its own letters, not with those another code page puts
// at the same bytes.
TEST_P(LegacyEncodedFile, OpensWithItsOwnLetters)
{
    const QByteArray bytes = encoded(GetParam());
    ASSERT_FALSE(bytes.isEmpty()) << "the sample fits " << GetParam().encoding;
    // A text of plain ASCII has the same bytes in both and would pass without any legacy decoding,
    // so such a sample is rejected.
    ASSERT_NE(bytes, GetParam().text.toUtf8()) << "the sample is not UTF-8 already";
    const std::optional<MarkdownFileReader::Decoded> decoded = MarkdownFileReader::decode(bytes);
    ASSERT_TRUE(decoded.has_value()) << "refused";
    EXPECT_EQ(decoded->text.toStdString(), GetParam().text.toStdString());
}

// The two Russian samples share this text because each encoding reads the other's letters as
// Cyrillic too: а is E0 in windows-1251, and E0 is Ю in KOI8-R. A wrong choice thus still yields
// letters, largely with upper and lower case swapped.
const QString russian = QStringLiteral("# Съешь же ещё\n"
                                       "Съешь же ещё этих мягких французских булок, да выпей чаю.\n"
                                       "Москва - столица России.\n");

// The Latin-1 and Latin-2 samples use bytes that are letters in both: E8 is è in ISO-8859-1 and č
// in ISO-8859-2, so crème could open as crčme. The windows-1252 samples add characters from 80 to
// 9F, such as € at 80, where ISO-8859-1 has control codes. The lambda at the end takes the test
// names from the name field.
INSTANTIATE_TEST_SUITE_P(Samples, LegacyEncodedFile,
    ::testing::Values(
        LegacySample { "FrenchLatin1TakenForLatin2Before", "ISO-8859-1",
            QStringLiteral("# Café résumé\n"
                           "Le garçon a mangé une crème brûlée à la française. Où est la forêt?") },
        LegacySample { "FrenchLatin1", "ISO-8859-1",
            QStringLiteral("# Café résumé\n"
                           "Le garçon a mangé une crème brûlée à la française. Où est la forêt?\n"
                           "À Noël, nous irons à l'hôtel près du lac.\n") },
        LegacySample { "GermanLatin1", "ISO-8859-1",
            QStringLiteral("# Grüße aus München\n"
                           "Die Straße führt über die Brücke zum Schloß.\n"
                           "Ärger, Öl und Übermut gehören dazu.\n") },
        LegacySample { "SpanishLatin1", "ISO-8859-1",
            QStringLiteral("# Mañana en España\n"
                           "¿Dónde está el niño? ¡Qué día más bonito!\n"
                           "El pingüino comió piña en el jardín.\n") },
        LegacySample { "FrenchWindows1252", "windows-1252",
            QStringLiteral("# L’œuvre d’art\n"
                           "« Ça coûte 20 € », dit-elle – c’est trop cher…\n"
                           "Le cœur a ses raisons que la raison ne connaît point.\n") },
        LegacySample { "GermanWindows1252", "windows-1252",
            QStringLiteral("# „Grüße“ für 5 €\n"
                           "Der Preis beträgt 12,50 € – „günstig“, sagt er.\n"
                           "Übermorgen geht’s weiter…\n") },
        LegacySample { "SpanishWindows1252", "windows-1252",
            QStringLiteral("# “Café” por 2 €\n"
                           "¿Cuánto cuesta? —Sólo 3,50 €, señor…\n"
                           "‘Mañana’, dijo él, «quizá».\n") },
        LegacySample { "CzechLatin2", "ISO-8859-2",
            QStringLiteral("# Příliš žluťoučký kůň\n"
                           "Příliš žluťoučký kůň úpěl ďábelské ódy.\n"
                           "Česká republika leží ve střední Evropě.\n") },
        LegacySample { "PolishLatin2", "ISO-8859-2",
            QStringLiteral("# Zażółć gęślą jaźń\n"
                           "Pchnąć w tę łódź jeża lub ośm skrzyń fig.\n"
                           "Łódź i Kraków są pięknymi miastami.\n") },
        LegacySample { "RussianWindows1251", "windows-1251", russian },
        LegacySample { "RussianKoi8r", "KOI8-R", russian },
        LegacySample { "ChineseGb18030", "GB18030",
            QStringLiteral("# 你好，世界\n"
                           "这是一个用简体中文写的文件。\n"
                           "今天天气很好，我们去公园散步吧。\n") },
        // A word or two gives a detector no statistics to go on.
        LegacySample { "CafeAlone", "ISO-8859-1", QStringLiteral("Café") },
        LegacySample { "CafeLine", "ISO-8859-1", QStringLiteral("Café\n") },
        LegacySample { "ShortFrenchQuestion", "ISO-8859-1", QStringLiteral("Où est la forêt ?\n") },
        LegacySample { "ShortNaive", "ISO-8859-1", QStringLiteral("naïve\n") },
        LegacySample { "ShortCzech", "ISO-8859-2", QStringLiteral("Děkuji, dobře.\n") }),
    [](const ::testing::TestParamInfo<LegacySample>& info) { return std::string(info.param.name); });

QByteArray inEncoding(const char* encoding, const QString& text)
{
    return encoded(LegacySample { "", encoding, text });
}

// Holds bytes and not an encoding name, because some samples are written as hex with no encoder
// call behind them. The interface language and the locale are the two settings under which the
// bytes are read.
struct ShortText {
    const char* name;
    QByteArray bytes;
    ResolvedAppLanguage interface;
    const char* locale;
    QString text;
};

void PrintTo(const ShortText& sample, std::ostream* out)
{
    *out << sample.name;
}

// Holds no languages itself, unlike LegacyEncodedFile, since they differ from one parameter to the
// next and the test body has to set them.
class ShortLegacyText : public ::testing::TestWithParam<ShortText> { };

// A few words give a detector no statistics: the encodings of the user's languages, interface and
// locale, come first where they read the bytes as writing; and no valid UTF-8 sequence that makes
// a letter of a script foreign to its neighbours turns a legacy text into damaged UTF-8.
TEST_P(ShortLegacyText, ShowsItsOwnLetters)
{
    // Must exist before decode() runs and stay alive until it is done; an unnamed temporary would
    // be gone by the next statement.
    const test::PinnedUserLanguages languages(
        GetParam().interface, QLocale(QString::fromLatin1(GetParam().locale)));
    ASSERT_FALSE(GetParam().bytes.isEmpty());
    const std::optional<MarkdownFileReader::Decoded> decoded = MarkdownFileReader::decode(GetParam().bytes);
    ASSERT_TRUE(decoded.has_value()) << "refused";
    // A mismatch also prints the encoding that was chosen.
    EXPECT_EQ(decoded->text.toStdString(), GetParam().text.toStdString())
        << decoded->format.encoding.constData();
}

// These letters sit on different bytes in the two Central European encodings: š is B9 in
// ISO-8859-2, which windows-1250 reads as ą, so Příští would open as Příątí.
const QString polishAndCzech = QStringLiteral("Příští týden. Žluťoučký kůň. Zażółć gęślą jaźń. Šťastný.");
const QString englishQuote = QStringLiteral("“Naïve” café, señor…");
const QString koreanGreeting = QStringLiteral("안녕하세요 세계");
const QString koreanWish = QStringLiteral("감사합니다. 좋은 하루 되세요");
constexpr auto english = ResolvedAppLanguage::english;
constexpr auto chinese = ResolvedAppLanguage::simplifiedChinese;

// The greeting 你好世界 comes once with only the interface in Chinese and once with only the locale,
// so either setting must be enough. Other rows go against the settings: windows-1252 under
// Chinese, or Korean and Japanese bytes under English, must still show their own letters, so the
// user's languages are a preference and not a rule. The Ukrainian row needs KOI8-U, as the bytes
// of Ґ, ї, і and є are box-drawing characters in KOI8-R.
INSTANTIATE_TEST_SUITE_P(Samples, ShortLegacyText,
    ::testing::Values(
        ShortText { "GbkUnderTheChineseInterface", inEncoding("GBK", QStringLiteral("你好世界")), chinese,
            "en_US", QStringLiteral("你好世界") },
        ShortText { "GbkUnderAChineseLocale", inEncoding("GBK", QStringLiteral("你好世界")), english, "zh_CN",
            QStringLiteral("你好世界") },
        ShortText { "GbkTakenForKoi8Before", inEncoding("GBK", QStringLiteral("中文测试")), chinese, "en_US",
            QStringLiteral("中文测试") },
        ShortText { "Big5UnderTheChineseInterface", inEncoding("Big5", QStringLiteral("你好世界")), chinese,
            "en_US", QStringLiteral("你好世界") },
        ShortText { "Big5UnderATaiwaneseLocale", inEncoding("Big5", QStringLiteral("你好世界")), english,
            "zh_TW", QStringLiteral("你好世界") },
        // 髙 and 﨑 as Windows writes them, EE E0 and ED 95: letters of no older standard.
        ShortText { "Cp932MemoWithExtensionLetters",
            QByteArray::fromHex("eee08bb482b382f182c6ed958e5282b382f18142"), english, "en_US",
            QStringLiteral("髙橋さんと﨑山さん。") },
        ShortText { "Cp932MemoUnderTheChineseInterface",
            QByteArray::fromHex("eee08bb482b382f182c6ed958e5282b382f18142"), chinese, "zh_CN",
            QStringLiteral("髙橋さんと﨑山さん。") },
        ShortText { "Windows1252UnderTheEnglishInterface", inEncoding("windows-1252", englishQuote), english,
            "en_US", englishQuote },
        ShortText { "Windows1252UnderTheChineseInterface", inEncoding("windows-1252", englishQuote), chinese,
            "zh_CN", englishQuote },
        ShortText { "LowercaseKoi8UnderARussianLocale", inEncoding("KOI8-R", QStringLiteral("привет, мир")),
            english, "ru_RU", QStringLiteral("привет, мир") },
        ShortText { "Windows1251UnderARussianLocale",
            inEncoding("windows-1251", QStringLiteral("Привет, мир!")), english, "ru_RU",
            QStringLiteral("Привет, мир!") },
        ShortText { "Koi8uUnderAUkrainianLocale", inEncoding("KOI8-U", QStringLiteral("Ґанок, їжак і єнот.")),
            english, "uk_UA", QStringLiteral("Ґанок, їжак і єнот.") },
        ShortText { "Windows949UnderAKoreanLocale", inEncoding("windows-949", QStringLiteral("안녕하세요")),
            english, "ko_KR", QStringLiteral("안녕하세요") },
        // EUC-KR's Hangul syllables lie where GB2312 keeps its first-level ideographs.
        ShortText { "KoreanGreetingUnderTheChineseInterface", inEncoding("EUC-KR", koreanGreeting), chinese,
            "zh_CN", koreanGreeting },
        ShortText { "KoreanGreetingUnderTheEnglishInterface", inEncoding("EUC-KR", koreanGreeting), english,
            "en_US", koreanGreeting },
        ShortText { "KoreanWishUnderTheChineseInterface", inEncoding("EUC-KR", koreanWish), chinese, "zh_CN",
            koreanWish },
        ShortText { "KoreanWishUnderTheEnglishInterface", inEncoding("EUC-KR", koreanWish), english, "en_US",
            koreanWish },
        // Read in EUC-KR, these are spaced Hangul words too ("와빵 럽웩").
        ShortText { "GbkListReadingAsHangulTooUnderTheChineseInterface",
            inEncoding("GBK", QStringLiteral("客户 反馈")), chinese, "zh_CN", QStringLiteral("客户 反馈") },
        // Two bytes are one Han character in GB18030: the detectors name windows-1251 for them.
        ShortText { "TwoCyrillicLettersUnderTheEnglishInterface",
            inEncoding("windows-1251", QStringLiteral("Да")), english, "en_US", QStringLiteral("Да") },
        ShortText { "Latin2UnderAPolishLocale",
            inEncoding("ISO-8859-2", QStringLiteral("Zażółć gęślą jaźń.")), english, "pl_PL",
            QStringLiteral("Zażółć gęślą jaźń.") },
        ShortText { "Windows1250UnderACzechLocale",
            inEncoding("windows-1250", QStringLiteral("Šťastný žluťoučký kůň.")), english, "cs_CZ",
            QStringLiteral("Šťastný žluťoučký kůň.") },
        ShortText { "Latin2TakenForWindows1250Before", inEncoding("ISO-8859-2", polishAndCzech), english,
            "en_US", polishAndCzech },
        // ß before “ (DF 93) is a valid UTF-8 sequence: an NKo letter.
        ShortText { "GermanTakenForDamagedUtf8Before",
            inEncoding("windows-1252", QStringLiteral("„Ich weiß“, sagte er. Für Müller ist das schön.")),
            english, "en_US", QStringLiteral("„Ich weiß“, sagte er. Für Müller ist das schön.") },
        // é, a no-break space and » (E9 A0 BB) make a Han letter.
        ShortText { "FrenchTakenForDamagedUtf8Before",
            inEncoding("windows-1252", QStringLiteral("C'est « le café\u00A0» de l'été.")), chinese, "fr_FR",
            QStringLiteral("C'est « le café\u00A0» de l'été.") }),
    [](const ::testing::TestParamInfo<ShortText>& info) { return std::string(info.param.name); });

TEST(UserLanguageEncodings, FollowTheLanguageOfEachTag)
{
    // The expected lists are ordered, so the encodings must follow the order of the tags. Hyphen
    // and underscore both separate the parts of a tag, and for Chinese the script or the region
    // decides between GB18030 and Big5. German and French together give a single windows-1252,
    // Russian and Ukrainian a single windows-1251, and en-US gives nothing.
    const std::pair<QStringList, QList<QByteArray>> cases[] = {
        { { "zh-Hans" }, { "GB18030" } },
        { { "zh_CN", "zh-TW" }, { "GB18030", "Big5" } },
        { { "zh-Hant-HK" }, { "Big5" } },
        { { "ja_JP" }, { "windows-31j", "EUC-JP" } },
        { { "ru", "uk-UA" }, { "windows-1251", "KOI8-R", "KOI8-U" } },
        { { "pl_PL" }, { "ISO-8859-2", "windows-1250" } },
        { { "en-US", "C", "" }, {} },
        { { "en", "de-DE", "fr" }, { "windows-1252" } },
    };
    for (const auto& [tags, encodings] : cases)
        EXPECT_EQ(UserLanguageEncodings::of(tags), encodings) << tags.join(u' ').toStdString();
}

} // namespace
