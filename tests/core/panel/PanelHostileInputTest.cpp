/*
 * Sends very long queries, unusual scripts and broken UTF-16 through the panel's search chain.
 * Built-in results and application hits go into PanelState::updateQuery, and the titles of the
 * filtered rows are compared. The number key router is then given queries of 10000 characters.
 */
#include "core/panel/AppSearchIndex.h"
#include "core/panel/BuiltInSearchResults.h"
#include "core/panel/PanelResultRows.h"
#include "core/panel/PanelState.h"
#include "core/panel/SearchNumberKeyRouter.h"

#include "PanelTestBindings.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// One keystroke as the panel handles it.
QList<ActionBinding> rowsFor(PanelState& state, const AppSearchIndex& index, const QString& query)
{
    // The built-ins are looked up with the state's own bindings and modules, so an action that is
    // already bound does not come back as a second row.
    const QList<ActionBinding> builtIns
        = BuiltInSearchResults::unboundSearchBindings(query, state.allBindings, state.featureModuleState);
    state.updateQuery(
        query, builtIns, PanelResultRows::appSearchBindings(index.search(query, 30)), std::nullopt);
    return state.filteredBindings;
}

} // namespace

TEST(PanelHostileInput, LongAndOddQueriesGiveSaneRows)
{
    // The index also holds a name that starts with a lone low surrogate and an empty name; the
    // empty one must not turn up for any query below.
    const AppSearchIndex index(
        { { "مشغل الموسيقى", "/a/arabic.desktop" }, { "🎵 Music 🎶", "/a/emoji.desktop" },
            { "โปรแกรมเล่นเพลง", "/a/thai.desktop" }, { "音乐", "/a/music.desktop" },
            { QString(QChar(0xDC00)) + "x", "/a/lone.desktop" }, { QString(), "/a/empty.desktop" } });
    PanelState state({ test::panelBinding(ActionBindingKind::url, "Docs", "https://example.org") }, {}, {});

    struct Case {
        QString query;
        QStringList titles;
    };
    // The first query has 1430 * 7 = 10010 characters. It repeats the pinyin of an indexed name,
    // yet must not match it.
    const Case cases[] = {
        { QStringLiteral("yinyue ").repeated(1430), {} },
        { QStringLiteral("9").repeated(10000), {} },
        { QStringLiteral("🎵"), { "🎵 Music 🎶" } },
        { QStringLiteral("music"), { "🎵 Music 🎶" } },
        { QStringLiteral("الموسيقى"), { "مشغل الموسيقى" } },
        { QStringLiteral("เพลง"), { "โปรแกรมเล่นเพลง" } },
        { QString(QChar(0xDC00)), { QString(QChar(0xDC00)) + "x" } },
        { QString(QChar(0)), {} },
        { QStringLiteral("docs"), { "Docs" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::titlesOf(rowsFor(state, index, c.query)), c.titles) << c.query.left(20).toStdString();

    const QString longQuery = QStringLiteral("x").repeated(10000);
    // Key 1 means the row at index 0. It runs that row when the query is plain text, but is typed
    // into the query when an arithmetic expression is being entered.
    EXPECT_EQ(
        SearchNumberKeyRouter::intent(longQuery, 1, { "X Viewer" }), SearchNumberKeyIntent::runResult(0));
    EXPECT_EQ(SearchNumberKeyRouter::intent(QStringLiteral("1+").repeated(5000), 1, {}),
        SearchNumberKeyIntent::insertDigit());
}
