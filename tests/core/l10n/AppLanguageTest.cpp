/*
 * Checks the two steps from a stored setting to the language shown. A stored value is first read
 * as a choice of system, English or Simplified Chinese, and that choice is then resolved to one of
 * two languages, using the user's preferred language tags only when the choice is system. The
 * stored names of both enums are pinned too, since saved settings depend on them.
 */
#include "core/l10n/AppLanguage.h"

#include <gtest/gtest.h>

using namespace quorvel;

// Matching is exact: other letter case, a leading space or a language tag such as "zh-Hans" is not
// a stored choice and reads as system, just like a missing value.
TEST(AppLanguage, ReadingAStoredValueFallsBackToSystem)
{
    const struct {
        std::optional<QString> stored;
        AppLanguage expected;
    } cases[] = {
        { std::nullopt, AppLanguage::system },
        { QString(), AppLanguage::system },
        { QStringLiteral("system"), AppLanguage::system },
        { QStringLiteral("english"), AppLanguage::english },
        { QStringLiteral("simplifiedChinese"), AppLanguage::simplifiedChinese },
        { QStringLiteral("English"), AppLanguage::system },
        { QStringLiteral("SIMPLIFIEDCHINESE"), AppLanguage::system },
        { QStringLiteral(" english"), AppLanguage::system },
        { QStringLiteral("zh-Hans"), AppLanguage::system },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppLanguages::fromStored(c.stored), c.expected)
            << c.stored.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(AppLanguage, RawValuesAreExact)
{
    // Goes over every enumerator, so a newly added one must also survive being written and read
    // back.
    for (const AppLanguage language : allCases<AppLanguage>())
        EXPECT_EQ(fromStoredName<AppLanguage>(storedName(language)), language);
    EXPECT_EQ(fromStoredName<AppLanguage>(u"English"), std::nullopt);
    EXPECT_EQ(fromStoredName<AppLanguage>(u""), std::nullopt);

    // The resolved language is stored as a language tag, not under its enumerator's name, and its
    // tags are matched with case as well.
    EXPECT_EQ(storedName(ResolvedAppLanguage::english), QStringLiteral("en"));
    EXPECT_EQ(storedName(ResolvedAppLanguage::simplifiedChinese), QStringLiteral("zh-Hans"));
    EXPECT_EQ(fromStoredName<ResolvedAppLanguage>(u"zh-Hans"), ResolvedAppLanguage::simplifiedChinese);
    EXPECT_EQ(fromStoredName<ResolvedAppLanguage>(u"zh-hans"), std::nullopt);
    EXPECT_EQ(fromStoredName<ResolvedAppLanguage>(u"en-US"), std::nullopt);
}

// Tags are tried in order and those of other languages skipped: in "fr-FR, zh-Hant-TW, en-US" the
// second decides, so the result is Chinese although English is listed. Any Chinese tag,
// Traditional ones included, gives Simplified Chinese. Case does not matter here, an underscore
// works like a hyphen, and a list without either language gives English.
TEST(AppLanguage, SystemResolvesByTheFirstChineseOrEnglishTag)
{
    const struct {
        QStringList preferred;
        ResolvedAppLanguage expected;
    } cases[] = {
        { { "fr-FR", "zh-Hant-TW", "en-US" }, ResolvedAppLanguage::simplifiedChinese },
        { { "de-DE", "en-GB", "zh-Hans" }, ResolvedAppLanguage::english },
        { { "es-ES", "en-US", "zh-Hans" }, ResolvedAppLanguage::english },
        { { "ZH-hans" }, ResolvedAppLanguage::simplifiedChinese },
        { { "zh-Hant-HK" }, ResolvedAppLanguage::simplifiedChinese },
        { { "zh_CN" }, ResolvedAppLanguage::simplifiedChinese },
        { { "EN" }, ResolvedAppLanguage::english },
        { { "ja-JP" }, ResolvedAppLanguage::english },
        { { "", "ko-KR" }, ResolvedAppLanguage::english },
        { {}, ResolvedAppLanguage::english },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppLanguages::resolved(AppLanguage::system, c.preferred), c.expected)
            << c.preferred.join(',').toStdString();
}

TEST(AppLanguage, AnExplicitChoiceIgnoresThePreferredLanguages)
{
    EXPECT_EQ(AppLanguages::resolved(AppLanguage::english, { "zh-Hans" }), ResolvedAppLanguage::english);
    EXPECT_EQ(AppLanguages::resolved(AppLanguage::simplifiedChinese, { "en-US" }),
        ResolvedAppLanguage::simplifiedChinese);
    // With no preferred languages system would resolve to English, so this shows that the explicit
    // choice is what decides.
    EXPECT_EQ(
        AppLanguages::resolved(AppLanguage::simplifiedChinese, {}), ResolvedAppLanguage::simplifiedChinese);
}
