/*
 * Checks recompute, which fills a PanelState from the user's bindings, the built-in actions, the
 * application index, the recent launches and a clipboard number. It returns its results through
 * the state it is given, so each test builds a state, calls recompute and reads the rows, the
 * selection or the calculator result from that state.
 */
#include "core/panel/PanelSearchResults.h"

#include "core/l10n/L10n.h"

#include "PanelTestBindings.h"

#include <gtest/gtest.h>

using namespace quorvel;
using test::idsOf;
using test::panelBinding;
using test::titlesOf;

namespace {

// Has the same target as Player in the application index and in the recent launches. The tests for
// duplicates depend on these paths being equal.
const ActionBinding music
    = panelBinding(ActionBindingKind::app, "Player", "/usr/share/applications/player.desktop", {}, "m");
const ActionBinding docs = panelBinding(ActionBindingKind::url, "Docs", "https://example.org/docs");

PanelState stateWith(QList<ActionBinding> bindings)
{
    return PanelState(std::move(bindings), {}, FeatureModuleState {});
}

const AppSearchIndex appIndex({
    { "Text Editor", "/usr/share/applications/editor.desktop" },
    { QString::fromUtf8("音乐"), "/home/u/.local/share/applications/yinyue.desktop" },
    { "Player", "/usr/share/applications/player.desktop" },
});

RecentAppLaunches recentPlayerAndEditor()
{
    RecentAppLaunches recent;
    // The times decide the order: Player was launched a second later, so it has to be listed
    // before Text Editor.
    recent.record("Text Editor", "/usr/share/applications/editor.desktop", QDateTime::fromSecsSinceEpoch(1));
    recent.record("Player", "/usr/share/applications/player.desktop", QDateTime::fromSecsSinceEpoch(2));
    return recent;
}

} // namespace

class PanelSearchResultsTest : public ::testing::Test {
protected:
    // Runs before each test, because the subtitles compared below are English and the language is
    // global.
    void SetUp() override { L10n::setCurrent(ResolvedAppLanguage::english); }
};

TEST_F(PanelSearchResultsTest, BlankQueryListsRecentLaunchesFirstAndNoBuiltIns)
{
    PanelState state = stateWith({ docs, music });
    // The recent row for Player replaces the user's binding for the same target but keeps its key,
    // which is where the "M" in the subtitle comes from. Docs was never launched and comes last.
    // The third application in the index is not listed, as it is neither bound nor recent.
    PanelSearchResults::recompute(state, "  ", &appIndex, recentPlayerAndEditor(), std::nullopt);
    EXPECT_EQ(titlesOf(state.filteredBindings), QStringList({ "Player", "Text Editor", "Docs" }));
    EXPECT_EQ(state.filteredBindings[0].subtitle, QStringLiteral("M · Recent"));
    EXPECT_EQ(state.filteredBindings[1].subtitle, QStringLiteral("Recent"));
}

TEST_F(PanelSearchResultsTest, PinyinInitialsRankAChineseApplicationFirst)
{
    PanelState state = stateWith({ docs, music });
    // "yy" stands for the initials of yin yue, the reading of the Chinese name, and appears in no
    // title here.
    PanelSearchResults::recompute(state, "yy", &appIndex, RecentAppLaunches(), std::nullopt);
    ASSERT_FALSE(state.filteredBindings.isEmpty());
    EXPECT_EQ(state.filteredBindings[0].title, QString::fromUtf8("音乐"));
    EXPECT_EQ(state.filteredBindings[0].id, "app-search:/home/u/.local/share/applications/yinyue.desktop");
    EXPECT_EQ(state.selectedIndex, 0);
}

TEST_F(PanelSearchResultsTest, WithoutIndexOnlyBindingsAndBuiltInsAnswer)
{
    PanelState state = stateWith({ docs });
    // A null index is allowed and just means no application rows. "calc" is a word and not an
    // expression, so there is no calculator result either.
    PanelSearchResults::recompute(state, "calc", nullptr, RecentAppLaunches(), std::nullopt);
    EXPECT_EQ(idsOf(state.filteredBindings), QStringList({ "built-in-search:openCalculator" }));
    EXPECT_FALSE(state.calculatorResult.has_value());
}

TEST_F(PanelSearchResultsTest, ApplicationAlreadyBoundIsNotListedTwice)
{
    PanelState state = stateWith({ music });
    PanelSearchResults::recompute(state, "player", &appIndex, RecentAppLaunches(), std::nullopt);
    // The id shows which row was kept: panelBinding uses the title as the id, while a row from the
    // index would start with "app-search:".
    EXPECT_EQ(idsOf(state.filteredBindings), QStringList({ "Player" }));
}

TEST_F(PanelSearchResultsTest, ExpressionGivesCalculatorResultAndClipboardNumberContinues)
{
    PanelState state = stateWith({ docs });
    PanelSearchResults::recompute(state, "6*7", &appIndex, RecentAppLaunches(), std::nullopt);
    ASSERT_TRUE(state.calculatorResult.has_value());
    EXPECT_EQ(state.calculatorResult->copyText, "42");

    // A query that starts with an operator continues from the clipboard number: 21 * 2 = 42. The
    // 42 of the query before was not committed and is not carried over, or the result would be 84.
    PanelSearchResults::recompute(state, "*2", &appIndex, RecentAppLaunches(), 21.0);
    ASSERT_TRUE(state.calculatorResult.has_value());
    EXPECT_EQ(state.calculatorResult->copyText, "42");
}
