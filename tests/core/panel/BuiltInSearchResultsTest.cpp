/*
 * Checks which built-in actions the panel search offers for a query. Each query goes through
 * unboundSearchBindings together with the user's bindings and the feature module state, and most
 * checks compare the ids that come back, in order. An action drops out once a binding runs it or
 * its module is disabled. Subtitles follow the global L10n language, so a test that switches it
 * has to switch it back.
 */
#include "core/panel/BuiltInSearchResults.h"

#include "PanelTestBindings.h"
#include "core/bindings/SeedBindings.h"
#include "core/l10n/L10n.h"

#include <gtest/gtest.h>

using namespace quorvel;
using test::idsOf;
using test::panelBinding;

namespace {

QStringList offered(
    const char* query, const QList<ActionBinding>& bindings = {}, const FeatureModuleState& state = {})
{
    return idsOf(BuiltInSearchResults::unboundSearchBindings(QString::fromUtf8(query), bindings, state));
}

} // namespace

TEST(BuiltInSearchResults, OffersUnboundActionsMatchingTheQuery)
{
    struct Case {
        const char* query;
        QStringList ids;
    };
    const Case cases[] = {
        { "lunar", { "built-in-search:openCalendar" } },
        { "pin",
            { "built-in-search:pinLastScreenshot", "built-in-search:togglePinnedScreenshots",
                "built-in-search:windowMaximize" } },
        { "截图",
            { "built-in-search:captureScreenRegionAndRecognize", "built-in-search:captureScreenRegion",
                "built-in-search:pinLastScreenshot", "built-in-search:annotateLastScreenshot" } },
        { " \t\n", {} }, { "", {} }, { "settings", {} }, // not offered in search
    };
    // The lists are compared in order, so the cases fix the ranking as well as the set: "pin" has
    // to put the two pin actions before windowMaximize.
    for (const Case& c : cases)
        EXPECT_EQ(offered(c.query), c.ids) << c.query;
}

TEST(BuiltInSearchResults, ResultRowsCarryTheActionAndTheLocalizedSubtitle)
{
    const QList<ActionBinding> rows
        = BuiltInSearchResults::unboundSearchBindings(QStringLiteral("lunar"), {}, {});
    // This must be an ASSERT, because first() on an empty list is undefined.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().title, QStringLiteral("Calendar"));
    EXPECT_EQ(rows.first().target, QStringLiteral("openCalendar"));
    EXPECT_EQ(rows.first().kind, ActionBindingKind::builtInAction);
    EXPECT_EQ(rows.first().subtitle, QStringLiteral("Built-in action"));
    EXPECT_FALSE(rows.first().directKey);
    EXPECT_FALSE(rows.first().globalTrigger);

    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    const QList<ActionBinding> chinese
        = BuiltInSearchResults::unboundSearchBindings(QStringLiteral("lunar"), {}, {});
    // English comes back before the next ASSERT, since a failing ASSERT leaves the test at once
    // and later tests would then run in Chinese.
    L10n::setCurrent(ResolvedAppLanguage::english);
    ASSERT_EQ(chinese.size(), 1);
    EXPECT_EQ(chinese.first().subtitle, QStringLiteral("内置动作"));
}

TEST(BuiltInSearchResults, BoundAndDisabledActionsAreNotOffered)
{
    const QList<ActionBinding> calendarBound { panelBinding(
        ActionBindingKind::builtInAction, "Mine", "openCalendar") };
    EXPECT_TRUE(offered("lunar", calendarBound).isEmpty());
    // A binding hides an action only if its kind is built-in too. This URL has the same target
    // text, openCalendar, and the action is still offered.
    const QList<ActionBinding> urlNamedLikeAction { panelBinding(
        ActionBindingKind::url, "Mine", "openCalendar") };
    EXPECT_EQ(offered("lunar", urlNamedLikeAction), QStringList { "built-in-search:openCalendar" });
    EXPECT_TRUE(offered("lunar", {}, FeatureModuleState::fromDisabledRawValues({ "calendar" })).isEmpty());
    EXPECT_EQ(offered("screenshot", SeedBindings::seedBindings()),
        (QStringList { "built-in-search:pinLastScreenshot", "built-in-search:annotateLastScreenshot" }));
    // Only a range is checked here: 21 to 34 rows pass.
    const QStringList everything = offered("action");
    EXPECT_GT(everything.size(), 20);
    EXPECT_LE(everything.size(), 34);
}
