/*
 * Checks PanelState, which holds the bindings, the query, the filtered rows, the selection and the
 * calculator session of the panel. updateQuery sets the query, rebuilds the rows and evaluates the
 * text as an expression; updateBindings and updateFeatureModuleState filter again under the query
 * already set. The static functions filter and combine do row work that can be tested without a
 * state. Row order matters throughout, because the selection is an index into the rows.
 */
#include "core/panel/PanelState.h"

#include "PanelTestBindings.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace quorvel;
using test::panelBinding;
using test::titlesOf;

namespace {

// Each searchable field has its own word here: the title, the subtitle "Browser" and the direct
// key s.
const ActionBinding viewer = panelBinding(
    ActionBindingKind::app, "Skyview", "/usr/share/applications/skyview.desktop", "Browser", "s");
const ActionBinding docs = panelBinding(ActionBindingKind::url, "Docs", "https://example.org/docs");
const ActionBinding home = panelBinding(ActionBindingKind::folder, "Home", "~", {}, "q");
const ActionBinding tabbed = panelBinding(ActionBindingKind::url, "a\tb site", "https://example.org/tab");
const ActionBinding calendar = panelBinding(ActionBindingKind::builtInAction, "Calendar", "openCalendar");
const ActionBinding unknownAction = panelBinding(ActionBindingKind::builtInAction, "Mystery", "noSuchAction");
// Its target starts with "~/", so tests can compare it with the same path written in full.
const ActionBinding homeApp = panelBinding(ActionBindingKind::app, "Tool", "~/Apps/tool.desktop");

QList<ActionBinding> allBindings()
{
    // The order is part of the fixture: filtering keeps it, and the selection tests count on seven
    // rows, indexes 0 to 6.
    return { viewer, docs, home, tabbed, calendar, unknownAction, homeApp };
}

} // namespace

TEST(PanelState, FilterKeepsBindingsContainingEveryToken)
{
    struct Case {
        const char* query;
        QStringList titles;
    };
    // The tokens of a query may match in different fields and in any order: "br sky" finds "br" in
    // the subtitle and "sky" in the title. The name of the kind is searched too, so "a b" also
    // finds Skyview through "app" and "Browser", and Mystery through "builtInAction" alone. A tab
    // inside a query does not split it: "a\tb" stays one token and matches only the title that
    // contains that tab.
    const Case cases[] = {
        { "", { "Skyview", "Docs", "Home", "a\tb site", "Calendar", "Mystery", "Tool" } },
        { " \n\t ", { "Skyview", "Docs", "Home", "a\tb site", "Calendar", "Mystery", "Tool" } },
        { "Sky br", { "Skyview" } },
        { "br sky", { "Skyview" } },
        { "sky x", {} },
        { "url", { "Docs", "a\tb site" } },
        { "builtinaction", { "Calendar", "Mystery" } },
        { "s", { "Skyview", "Docs", "a\tb site", "Mystery" } },
        { "日历", { "Calendar" } }, // the Chinese title of the action, whatever the language
        { "myst", { "Mystery" } },
        { "q", { "Home" } }, // by its direct key alone
        { "~", {} }, // targets are never searched
        { "a\tb", { "a\tb site" } },
        { "a b", { "Skyview", "a\tb site", "Calendar", "Mystery" } },
        { "  CALENDAR  ", { "Calendar" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(titlesOf(PanelState::filter(allBindings(), QString::fromUtf8(c.query))), c.titles)
            << c.query;
}

TEST(PanelState, BlankQueryPutsRecentApplicationsFirstAndDropsTheirBindings)
{
    // Once "." and "..", and the slash at the end, are resolved, this is the path that
    // "~/Apps/tool.desktop" expands to. On a blank query the Tool binding therefore gives way to
    // the recent row.
    const ActionBinding recentTool = panelBinding(
        ActionBindingKind::app, "Tool (recent)", QDir::homePath() + "/Apps/./x/../tool.desktop/");
    const ActionBinding ignoredBuiltIn
        = panelBinding(ActionBindingKind::builtInAction, "Ignored", "openSettings");
    PanelState state(allBindings(), {}, {});
    // Built-in rows passed along with a blank query are left out.
    state.updateQuery(QStringLiteral("  "), { ignoredBuiltIn }, { recentTool }, std::nullopt);
    EXPECT_EQ(titlesOf(state.filteredBindings),
        (QStringList { "Tool (recent)", "Skyview", "Docs", "Home", "a\tb site", "Calendar", "Mystery" }));
}

TEST(PanelState, QueryRowsDropBuiltInsAndAppsAlreadyShownByTarget)
{
    const ActionBinding calendarRow
        = panelBinding(ActionBindingKind::builtInAction, "Calendar row", "openCalendar");
    const ActionBinding settingsRow
        = panelBinding(ActionBindingKind::builtInAction, "Settings row", "openSettings");
    const ActionBinding sameViewer
        = panelBinding(ActionBindingKind::app, "Skyview app", "/usr/share/applications/skyview.desktop");
    const ActionBinding settingsApp = panelBinding(ActionBindingKind::app, "Settings app", "openSettings");
    const ActionBinding toolApp
        = panelBinding(ActionBindingKind::app, "Tool app", QDir::homePath() + "/Apps/tool.desktop");
    // The calendar row goes because a binding already runs that action, and the Skyview app
    // because its target is bound. The settings app goes although its kind differs, since a
    // settings row with the same target text is already there. Built-in rows are checked against
    // the bindings but not against each other, so both settings rows stay.
    const QList<ActionBinding> rows = PanelState::combine({ viewer, calendar, homeApp },
        { calendarRow, settingsRow, settingsRow }, { sameViewer, settingsApp, toolApp }, false);
    // Texts are compared as written: the expanded path of Tool stays beside its "~/" binding.
    EXPECT_EQ(titlesOf(rows),
        (QStringList { "Skyview", "Calendar", "Tool", "Settings row", "Settings row", "Tool app" }));
}

TEST(PanelState, QueryChangeResetsSelectionAndEvaluatesTheCalculator)
{
    PanelState state(allBindings(), {}, {});
    state.moveSelection(2);
    EXPECT_TRUE(state.userDidNavigate);
    // A new query starts again at the first row and forgets that the user had moved the selection.
    state.updateQuery(QStringLiteral("1+2"), {}, {}, std::nullopt);
    EXPECT_EQ(state.selectedIndex, 0);
    EXPECT_FALSE(state.userDidNavigate);
    ASSERT_TRUE(state.calculatorResult);
    EXPECT_EQ(state.calculatorResult->value, 3.0);

    // Committing makes 3 the left operand for a query that starts with an operator, so "*2" gives
    // 3 * 2 = 6.
    state.commitCalculatorResult();
    EXPECT_EQ(state.committedCalculatorValue, 3.0);
    state.updateQuery(QStringLiteral("*2"), {}, {}, std::nullopt);
    ASSERT_TRUE(state.calculatorResult);
    EXPECT_EQ(state.calculatorResult->value, 6.0);

    // Plain text clears the current result but leaves the committed value alone.
    state.updateQuery(QStringLiteral("docs"), {}, {}, std::nullopt);
    EXPECT_FALSE(state.calculatorResult);
    state.commitCalculatorResult(); // nothing to commit keeps the old value
    EXPECT_EQ(state.committedCalculatorValue, 3.0);

    // Only a reset ends the session here; it drops the committed value and the current result
    // together.
    state.resetCalculatorSession();
    EXPECT_FALSE(state.committedCalculatorValue);
    EXPECT_FALSE(state.calculatorResult);
}

TEST(PanelState, SelectionStopsAtBothEnds)
{
    struct Case {
        int start;
        int delta;
        int expected;
    };
    // There are seven rows, so results are held between 0 and 6. 2 + 3 = 5 stays inside, 3 - 100
    // stops at 0, and the largest and smallest int end at 6 and 0.
    const Case cases[]
        = { { 6, 1, 6 }, { 0, -1, 0 }, { 2, 3, 5 }, { 3, -100, 0 }, { 0, INT_MAX, 6 }, { 6, INT_MIN, 0 } };
    for (const Case& c : cases) {
        PanelState state(allBindings(), {}, {});
        state.selectedIndex = c.start;
        state.moveSelection(c.delta);
        EXPECT_EQ(state.selectedIndex, c.expected) << c.start << " " << c.delta;
    }
    // With no rows the index stays 0 although it points at nothing, and the move still counts as
    // navigation. Callers have to check the optional from selectedBinding and not the index.
    PanelState empty({}, {}, {});
    empty.moveSelection(1);
    EXPECT_EQ(empty.selectedIndex, 0);
    EXPECT_TRUE(empty.userDidNavigate);
    EXPECT_FALSE(empty.selectedBinding());
}

TEST(PanelState, NewBindingsKeepTheSelectionInRange)
{
    PanelState state(allBindings(), {}, {});
    state.selectedIndex = 6;
    // Two rows are left, so index 6 is pulled back to the last one, 1, which is Docs.
    state.updateBindings({ viewer, docs });
    EXPECT_EQ(state.selectedIndex, 1);
    EXPECT_EQ(state.selectedBinding(), docs);
    state.updateBindings({});
    EXPECT_EQ(state.selectedIndex, 0);
    EXPECT_FALSE(state.selectedBinding());
    // The index is a public field and can hold a negative value; selectedBinding answers that with
    // an empty optional.
    state.selectedIndex = -1;
    EXPECT_FALSE(state.selectedBinding());
}

TEST(PanelState, DisabledModulesHideTheirBuiltIns)
{
    // The constructor filters with the query it is given, so the rows are ready before any update.
    PanelState state(allBindings(), QStringLiteral("calendar"), {});
    EXPECT_EQ(titlesOf(state.filteredBindings), QStringList { "Calendar" });
    // Disabling a module filters again at once but only hides rows: all seven bindings and the
    // query are kept.
    state.updateFeatureModuleState(FeatureModuleState::fromDisabledRawValues({ QStringLiteral("calendar") }));
    EXPECT_TRUE(state.filteredBindings.isEmpty());
    EXPECT_EQ(state.allBindings.size(), 7);
    EXPECT_EQ(state.query, QStringLiteral("calendar"));
}

TEST(PanelState, LocalizedSearchTextsComeOnlyForKnownBuiltIns)
{
    // The text is Chinese although this test sets no language, which is how a Chinese query can
    // find the action under an English panel.
    EXPECT_EQ(PanelState::localizedSearchTexts(calendar), QStringList { QStringLiteral("日历") });
    EXPECT_TRUE(PanelState::localizedSearchTexts(unknownAction).isEmpty());
    EXPECT_TRUE(PanelState::localizedSearchTexts(docs).isEmpty());
}
