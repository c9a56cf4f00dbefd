/*
 * Checks the lookup of interface texts at three levels: through the process-wide current language,
 * through tables passed in by the test, and through the names of the keys. The first group changes
 * global state, so it runs in a fixture that puts English back after each test. The lookup group
 * uses small tables of its own and leaves that state alone.
 */
#include "core/l10n/L10n.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Leaves the process-wide language as every test found it: English.
class L10nCurrent : public ::testing::Test {
protected:
    // Runs even when a check in the test has failed, so a language set there does not leak into
    // the next test.
    void TearDown() override { L10n::setCurrent(ResolvedAppLanguage::english); }
};

TEST_F(L10nCurrent, StartsInEnglishUntilTheShellAppliesTheSetting)
{
    // Holds in any test order, since the fixture's other tests restore English when they end.
    EXPECT_EQ(L10n::current(), ResolvedAppLanguage::english);
    EXPECT_EQ(L10n::tr(L10nKey::settingsWindowTitle), QStringLiteral("Ombril Settings"));
}

// The same key is read before and after a switch, so a text kept from the earlier language would
// show up here.
TEST_F(L10nCurrent, TrFollowsTheCurrentLanguage)
{
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    EXPECT_EQ(L10n::tr(L10nKey::settingsLanguageSystem), QStringLiteral("跟随系统"));
    EXPECT_EQ(L10n::tr(L10nKey::appPickerLinksSummaryFormat, 2, QStringLiteral("a")),
        QStringLiteral("已添加 2 个网址：a"));
    L10n::setCurrent(ResolvedAppLanguage::english);
    EXPECT_EQ(L10n::tr(L10nKey::settingsLanguageSystem), QStringLiteral("System"));
    EXPECT_EQ(L10n::tr(L10nKey::appPickerLinksSummaryFormat, 2, QStringLiteral("a")),
        QStringLiteral("2 link(s): a"));
}

TEST_F(L10nCurrent, FormattedTextsFillArgumentsWithoutLocale)
{
    // The seconds are padded to two digits and the minutes are not: 1 and 5 give 1:05.
    EXPECT_EQ(L10n::tr(L10nKey::menuRecordingElapsedFormat, 1, 5),
        QStringLiteral("Recording 1:05 — stop from the menu."));
    EXPECT_EQ(L10n::tr(L10nKey::quotaWeeklySuffixFormat, 40), QStringLiteral(" · 7d 40%"));
    // The first argument looks like placeholders itself; it must appear as typed and must not take
    // up the second argument.
    EXPECT_EQ(L10n::tr(L10nKey::settingsBoundKeyFormat, QStringLiteral("%1 %@"), QStringLiteral("K")),
        QStringLiteral("Bound %1 %@ to K."));
    // Four digits come out without a thousands separator, whatever the locale.
    EXPECT_EQ(L10n::tr(L10nKey::onboardingStepIndicatorFormat, 1234, 5678), QStringLiteral("1234 / 5678"));
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    EXPECT_EQ(
        L10n::tr(L10nKey::menuRecordingElapsedFormat, 1, 5), QStringLiteral("正在录制 1:05——在菜单里停止。"));
    EXPECT_EQ(L10n::tr(L10nKey::quotaWeeklySuffixFormat, 40), QStringLiteral(" · 周 40%"));
}

// The Chinese table lacks Cancel, so that key falls back to the English row. The key commonNone is
// in neither table and comes back as its own name, so a missing text shows as something that can
// be searched for.
TEST(L10nLookup, FallsBackFromChineseToEnglishToTheKeyName)
{
    const std::initializer_list<L10nEntry> englishRows
        = { { L10nKey::commonOK, "OK" }, { L10nKey::commonCancel, "Cancel" } };
    const std::initializer_list<L10nEntry> chineseRows = { { L10nKey::commonOK, "好" } };
    const L10nTable english { englishRows };
    const L10nTable chinese { chineseRows };
    const auto lookup = [&](L10nKey key, ResolvedAppLanguage language) {
        return L10n::lookup(key, language, english, chinese);
    };
    EXPECT_EQ(lookup(L10nKey::commonOK, ResolvedAppLanguage::simplifiedChinese), QStringLiteral("好"));
    EXPECT_EQ(lookup(L10nKey::commonOK, ResolvedAppLanguage::english), QStringLiteral("OK"));
    EXPECT_EQ(
        lookup(L10nKey::commonCancel, ResolvedAppLanguage::simplifiedChinese), QStringLiteral("Cancel"));
    EXPECT_EQ(
        lookup(L10nKey::commonNone, ResolvedAppLanguage::simplifiedChinese), QStringLiteral("commonNone"));
    EXPECT_EQ(lookup(L10nKey::commonNone, ResolvedAppLanguage::english), QStringLiteral("commonNone"));
}

// The fallback runs one way: with an empty English table the lookup gives the key's name, even
// though Chinese has a row for it.
TEST(L10nLookup, EnglishIsNeverReplacedByChinese)
{
    const std::initializer_list<L10nEntry> chineseRows = { { L10nKey::commonOK, "好" } };
    const L10nTable english {};
    const L10nTable chinese { chineseRows };
    EXPECT_EQ(L10n::lookup(L10nKey::commonOK, ResolvedAppLanguage::english, english, chinese),
        QStringLiteral("commonOK"));
}

TEST(L10nKeyNames, NamesRoundTripExactly)
{
    EXPECT_EQ(L10nKeys::name(L10nKey::settingsWindowTitle), QStringLiteral("settingsWindowTitle"));
    EXPECT_EQ(L10nKeys::fromName(QStringLiteral("builtInSubtitleLocalAction")),
        L10nKey::builtInSubtitleLocalAction);
    // Names are matched with case and without trimming, so a capital first letter or a trailing
    // space finds nothing.
    EXPECT_EQ(L10nKeys::fromName(QStringLiteral("SettingsWindowTitle")), std::nullopt);
    EXPECT_EQ(L10nKeys::fromName(QStringLiteral("settingsWindowTitle ")), std::nullopt);
    EXPECT_EQ(L10nKeys::fromName(QString()), std::nullopt);
    // Casting each index relies on the keys being numbered from 0 without gaps. Two keys sharing a
    // name would fail here too, as one of them would come back as the other.
    for (std::size_t index = 0; index < kL10nKeyCount; ++index) {
        const auto key = L10nKey(index);
        ASSERT_EQ(L10nKeys::fromName(L10nKeys::name(key)), key) << index;
    }
}

} // namespace
