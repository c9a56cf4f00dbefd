#include "core/markdown/MarkdownFileReader.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

#include <ostream>

using namespace quorvel;

namespace {

struct LegacySample {
    const char* name;
    const char* encoding;
    QString text;
};

void PrintTo(const LegacySample& sample, std::ostream* out)
{
    *out << sample.name << " in " << sample.encoding;
}

QByteArray encoded(const LegacySample& sample)
{
    QStringEncoder encoder(sample.encoding, QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(sample.text);
    return encoder.hasError() ? QByteArray() : bytes;
}

class LegacyEncodedFile : public ::testing::TestWithParam<LegacySample> { };

// A file in a legacy encoding opens with its own letters, not with those another code page puts
// at the same bytes.
TEST_P(LegacyEncodedFile, OpensWithItsOwnLetters)
{
    const QByteArray bytes = encoded(GetParam());
    ASSERT_FALSE(bytes.isEmpty()) << "the sample fits " << GetParam().encoding;
    ASSERT_NE(bytes, GetParam().text.toUtf8()) << "the sample is not UTF-8 already";
    const std::optional<MarkdownFileReader::Decoded> decoded = MarkdownFileReader::decode(bytes);
    ASSERT_TRUE(decoded.has_value()) << "refused";
    EXPECT_EQ(decoded->text.toStdString(), GetParam().text.toStdString());
}

const QString russian = QStringLiteral("# Съешь же ещё\n"
                                       "Съешь же ещё этих мягких французских булок, да выпей чаю.\n"
                                       "Москва - столица России.\n");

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

} // namespace
