/*
 * Checks which title and subtitle a binding shows in each language. A built-in action that still
 * carries its own English title is translated, and has a shorter title for tiles if the tile
 * tables list it; a title changed by the user, an unknown action or another kind of binding shows
 * what is stored. Texts taken from a binding are cut to a readable length. The tests also hold the
 * translation tables against the lists of actions and modules, so an entry added on one side only
 * is noticed.
 */
#include "core/l10n/LocalizedTitles.h"

#include "core/actions/BuiltInActionID.h"
#include "core/actions/BuiltInActions.h"
#include "core/actions/FeatureModules.h"
#include "core/l10n/L10n.h"
#include "core/l10n/L10nTitleTables.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

constexpr auto en = ResolvedAppLanguage::english;
constexpr auto zh = ResolvedAppLanguage::simplifiedChinese;

// Only for ids of existing actions: the descriptor is null for an unknown one, and it is not
// checked here.
QString descriptorTitle(const QString& actionID)
{
    return BuiltInActions::descriptor(actionID)->title;
}

// Builds a binding in memory with a freely chosen id and title, so a test can pair a known action
// with a changed title or use an action that does not exist.
ActionBinding builtIn(const QString& actionID, const QString& title)
{
    ActionBinding binding;
    binding.id = QStringLiteral("b");
    binding.kind = ActionBindingKind::builtInAction;
    binding.target = actionID;
    binding.title = title;
    binding.subtitle = QStringLiteral("Local action");
    return binding;
}

// A binding counts as not renamed when its stored title equals the action's English title; no
// separate flag is set.
ActionBinding untitled(const QString& actionID)
{
    return builtIn(actionID, descriptorTitle(actionID));
}

} // namespace

TEST(LocalizedTitles, BuiltInWithItsOwnTitleIsLocalisedAndTiled)
{
    const ActionBinding binding = untitled(BuiltInActionID::captureScreenRegion);
    EXPECT_EQ(L10n::displayTitle(binding, zh), QStringLiteral("截图"));
    EXPECT_EQ(L10n::displayTitle(binding, en), binding.title);
    // The tile text differs from the full title in English, while in Chinese the two are the same.
    EXPECT_EQ(L10n::tileTitle(binding, en), QStringLiteral("Capture"));
    EXPECT_EQ(L10n::tileTitle(binding, zh), QStringLiteral("截图"));
}

// The second title differs from the action's own only in letter case, which is enough to make it
// the user's. The first holds placeholder characters, which must come through unchanged.
TEST(LocalizedTitles, AUserTitleIsKeptInEveryLanguage)
{
    for (const QString& title : { QStringLiteral("My grab %1 %@"),
             descriptorTitle(BuiltInActionID::captureScreenRegion).toLower() }) {
        const ActionBinding binding = builtIn(BuiltInActionID::captureScreenRegion, title);
        for (const ResolvedAppLanguage language : allCases<ResolvedAppLanguage>()) {
            EXPECT_EQ(L10n::displayTitle(binding, language), title);
            EXPECT_EQ(L10n::tileTitle(binding, language), title);
        }
    }
}

// This action has no row in the tile tables, so its tile shows what the full title would be in
// that language.
TEST(LocalizedTitles, BuiltInOutsideTheTileTableTilesWithItsFullTitle)
{
    const ActionBinding binding = untitled(BuiltInActionID::openCalendar);
    EXPECT_EQ(L10n::tileTitle(binding, zh), QStringLiteral("日历"));
    EXPECT_EQ(L10n::tileTitle(binding, en), binding.title);
}

TEST(LocalizedTitles, UnknownActionsAndOtherKindsShowTheStoredTitle)
{
    const ActionBinding unknown = builtIn(QStringLiteral("retiredAction"), QStringLiteral("Retired"));
    // Same target and title as a translatable action; only the kind differs, so the kind alone
    // must stop the translation.
    ActionBinding app = untitled(BuiltInActionID::captureScreenRegion);
    app.kind = ActionBindingKind::app;
    for (const ResolvedAppLanguage language : allCases<ResolvedAppLanguage>()) {
        EXPECT_EQ(L10n::displayTitle(unknown, language), QStringLiteral("Retired"));
        EXPECT_EQ(L10n::tileTitle(unknown, language), QStringLiteral("Retired"));
        // A caller that asks by id gets no title for an unknown action, and so can tell it from
        // one that has a title.
        EXPECT_EQ(L10n::builtInActionTitle(QStringLiteral("retiredAction"), language), std::nullopt);
        EXPECT_EQ(L10n::displayTitle(app, language), app.title);
        EXPECT_EQ(L10n::tileTitle(app, language), app.title);
    }
}

TEST(LocalizedTitles, TitlesAndSubtitlesFromTheFileShowCutToAReadableLength)
{
    ActionBinding app = untitled(BuiltInActionID::captureScreenRegion);
    app.kind = ActionBindingKind::app;
    // Far longer than any screen needs: 200 characters are kept and an ellipsis follows, so the
    // result has 201.
    app.title = QString(3'000'000, QLatin1Char('t'));
    app.subtitle = QString(1'000, QLatin1Char('s'));
    for (const ResolvedAppLanguage language : allCases<ResolvedAppLanguage>()) {
        EXPECT_EQ(L10n::displayTitle(app, language), QString(200, QLatin1Char('t')) + QChar(0x2026));
        // The tile has no shorter limit of its own; it shows the same cut text as the full title.
        EXPECT_EQ(L10n::tileTitle(app, language), L10n::displayTitle(app, language));
        EXPECT_EQ(L10n::displaySubtitle(app, language), QString(200, QLatin1Char('s')) + QChar(0x2026));
    }
}

// Each action's id must be in the Chinese table and the two sizes must match, which together rule
// out rows for actions that do not exist. The tile tables cover only some actions, so their ids
// are looked up one by one instead.
TEST(LocalizedTitles, EveryBuiltInActionHasAChineseTitleAndTheTablesNameOnlyRealActions)
{
    for (const BuiltInActionDescriptor& action : BuiltInActions::all()) {
        EXPECT_EQ(L10n::builtInActionTitle(action.id, en), action.title);
        EXPECT_TRUE(L10n::builtInActionTitlesZH().contains(action.id)) << action.id.toStdString();
    }
    EXPECT_EQ(L10n::builtInActionTitlesZH().size(), BuiltInActions::all().size());
    for (const auto* tiles : { &L10n::tileTitlesEN(), &L10n::tileTitlesZH() }) {
        // A change to the set of tiles has to be made in both languages, and this number changed
        // with it.
        EXPECT_EQ(tiles->size(), 11);
        for (const QString& id : tiles->keys())
            EXPECT_NE(BuiltInActions::descriptor(id), nullptr) << id.toStdString();
    }
    EXPECT_EQ(L10n::builtInActionTitle(BuiltInActionID::windowLeftHalf, zh), QStringLiteral("窗口:左半屏"));
    EXPECT_EQ(L10n::builtInActionTitle(BuiltInActionID::captureSystemInteractive, zh),
        QStringLiteral("系统截图（备用）"));
}

// Stock subtitles are recognised by their exact stored English text, so "application" in lower
// case counts as the user's own and stays. Two stored texts, "Application" and "App", share one
// translation. In English the stored text is shown as it is, so "App" does not turn into
// "Application".
TEST(LocalizedTitles, OnlyStockSubtitlesAreTranslated)
{
    const struct {
        const char* stored;
        const char* chinese;
    } cases[] = {
        { "Local action", "本地动作" },
        { "Application", "应用" },
        { "App", "应用" },
        { "Folder", "文件夹" },
        { "URL", "网址" },
        { "App group", "应用组" },
        { "Shell script", "Shell 脚本" },
        { "application", "application" },
        { "/usr/bin", "/usr/bin" },
        { "", "" },
    };
    ActionBinding binding = untitled(BuiltInActionID::openCalendar);
    // Subtitles are translated for this kind as well, although its title would be left alone.
    binding.kind = ActionBindingKind::app;
    for (const auto& c : cases) {
        binding.subtitle = QString::fromUtf8(c.stored);
        EXPECT_EQ(L10n::displaySubtitle(binding, zh), QString::fromUtf8(c.chinese)) << c.stored;
        EXPECT_EQ(L10n::displaySubtitle(binding, en), binding.subtitle) << c.stored;
    }
}

TEST(LocalizedTitles, ModuleTitlesAndSummaries)
{
    EXPECT_EQ(L10n::moduleTitle(FeatureModuleID::quotaMonitor, en), QStringLiteral("AI Quota Signals"));
    EXPECT_EQ(L10n::moduleTitle(FeatureModuleID::quotaMonitor, zh), QStringLiteral("AI 用量标记"));
    for (const FeatureModuleDescriptor& module : FeatureModules::all()) {
        // The English texts come from the module descriptors, so the two must agree word for word.
        EXPECT_EQ(L10n::moduleTitle(module.id, en), module.title);
        EXPECT_EQ(L10n::moduleSummary(module.id, en), module.summary);
        EXPECT_NE(L10n::moduleTitle(module.id, zh), QString());
        // A summary equal to the English one would mean that its translation is missing.
        EXPECT_NE(L10n::moduleSummary(module.id, zh), module.summary);
    }
    // Together with the loop above this catches a row left behind for a module that has been
    // removed.
    EXPECT_EQ(L10n::moduleTitlesZH().size(), 15);
    EXPECT_EQ(L10n::moduleSummariesZH().size(), 15);
    EXPECT_EQ(L10n::moduleSummary(FeatureModuleID::systemToggles, zh),
        QStringLiteral("一键开关：保持屏幕常亮；隐藏桌面文件,录屏截图前清场。"));
}

// No translation engine can be had on this system: the module's summary and the actions' error
// say so, and keep the promise that nothing is uploaded.
TEST(LocalizedTitles, TranslationTextsSayItIsUnavailableHereAndNothingIsUploaded)
{
    // The texts are compared whole, so any change of wording has to be made here as well, in both
    // languages.
    const struct {
        ResolvedAppLanguage language;
        QString text;
        const char* expected;
    } cases[] = {
        { en, L10n::moduleSummary(FeatureModuleID::translation, en),
            "On-device clipboard translation: Chinese text goes to English, everything else to Chinese. This "
            "system has no offline translation engine for it, so its actions report translation as "
            "unavailable. Translation content is never uploaded." },
        { zh, L10n::moduleSummary(FeatureModuleID::translation, zh),
            "剪贴板文本离线翻译：中文译英文，其他语言译中文。此系统没有可用的离线翻译引擎，因此翻译操作会提示翻译不可用。"
            "翻译内容不上传。" },
        { en, L10n::string(L10nKey::actionErrorTextTranslationUnavailable, en),
            "Translation is not available on this system (no offline engine; text is never uploaded)." },
        { zh, L10n::string(L10nKey::actionErrorTextTranslationUnavailable, zh),
            "此系统无法使用翻译（没有离线翻译引擎，文本也不会上传）。" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected)) << int(c.language);
}
