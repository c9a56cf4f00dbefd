/*
 * Checks the catalog that gives each built-in action a category, a tint, its modules and the
 * surfaces it appears on. The first tests walk the catalog side by side with the BuiltInActions
 * table and pin totals and a few chosen entries. The later ones ask for the visible entries of a
 * surface under a FeatureModuleState, first with all modules on and then with some or all switched
 * off. Results are compared as ordered ID lists, so a changed order fails as well as a changed
 * choice.
 */
#include "core/actions/ActionCatalog.h"
#include "core/actions/BuiltInActionID.h"
#include "core/actions/BuiltInActions.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using Surfaces = QSet<ActionCatalogSurface>;

// Keeps the order the catalog returns. The default state has no module switched off.
QStringList visibleIDs(ActionCatalogSurface surface, const FeatureModuleState& state = {})
{
    QStringList ids;
    for (const ActionCatalogEntry& entry : ActionCatalog::visibleEntries(surface, state))
        ids.append(entry.id());
    return ids;
}

// Throws for an unknown ID, which GoogleTest reports as a failure of that test, where a null
// dereference would bring down the whole run. The reference points at the catalog's own entry, so
// nothing is copied.
const ActionCatalogEntry& entryOf(QLatin1StringView id)
{
    const ActionCatalogEntry* found = ActionCatalog::entry(id);
    if (!found)
        throw std::runtime_error("no entry for " + QString(id).toStdString());
    return *found;
}

} // namespace

TEST(ActionCatalog, OneEntryPerActionInTableOrder)
{
    const QList<ActionCatalogEntry>& all = ActionCatalog::all();
    // Has to stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(all.size(), BuiltInActions::all().size());
    QMap<ActionCatalogCategory, int> perCategory;
    QMap<ActionCatalogTint, int> perTint;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const ActionCatalogEntry& entry = all.at(i);
        EXPECT_EQ(entry.descriptor, BuiltInActions::all().at(i));
        // Compares addresses: a lookup must lead to the element of all() itself, not to an equal
        // copy.
        EXPECT_EQ(ActionCatalog::entry(entry.id()), &entry);
        // A picker-visible action is on both search and picker, never on the specialised surface.
        const bool picker = entry.surfaces.contains(ActionCatalogSurface::bindingPicker);
        EXPECT_EQ(entry.surfaces.contains(ActionCatalogSurface::panelSearch), picker);
        // On two bools, unequal means exactly one is true, so an action is either in the picker or
        // on the specialised surface, never both or neither.
        EXPECT_NE(entry.surfaces.contains(ActionCatalogSurface::specializedUI), picker);
        EXPECT_FALSE(entry.moduleIDs.isEmpty()) << entry.id().toStdString();
        ++perCategory[entry.category];
        ++perTint[entry.semanticTint];
    }
    // The four categories add up to the full table, 24 + 14 + 6 + 6 = 50. A new action changes one
    // of these counts and the totals in the BuiltInActions tests.
    EXPECT_EQ(perCategory.value(ActionCatalogCategory::capture), 24);
    EXPECT_EQ(perCategory.value(ActionCatalogCategory::clipboard), 14);
    EXPECT_EQ(perCategory.value(ActionCatalogCategory::windowSystem), 6);
    EXPECT_EQ(perCategory.value(ActionCatalogCategory::tools), 6);
    // These four tints cover 19 + 12 + 1 + 1 = 33 of the 50 actions; the remaining 17 are not
    // counted here.
    EXPECT_EQ(perTint.value(ActionCatalogTint::neutral), 19);
    EXPECT_EQ(perTint.value(ActionCatalogTint::purple), 12);
    EXPECT_EQ(perTint.value(ActionCatalogTint::yellow), 1);
    EXPECT_EQ(perTint.value(ActionCatalogTint::brown), 1);
}

TEST(ActionCatalog, EntriesOfNamedActions)
{
    struct Case {
        QLatin1StringView id;
        ActionCatalogCategory category;
        ActionCatalogTint tint;
        Surfaces surfaces;
    };
    using enum ActionCatalogSurface;
    const Case cases[] = {
        { BuiltInActionID::openClipboardHistory, ActionCatalogCategory::clipboard, ActionCatalogTint::yellow,
            { panelSearch, bindingPicker, menuBarFavorite, seedDefaults } },
        { BuiltInActionID::pickColor, ActionCatalogCategory::capture, ActionCatalogTint::pink,
            { panelSearch, bindingPicker, menuBarFavorite } },
        { BuiltInActionID::cleanClipboardText, ActionCatalogCategory::clipboard, ActionCatalogTint::pink,
            { panelSearch, bindingPicker } },
        { BuiltInActionID::captureScreenRegionAndTranslate, ActionCatalogCategory::capture,
            ActionCatalogTint::neutral, { specializedUI } },
        { BuiltInActionID::captureScreenRegionAndRecognize, ActionCatalogCategory::capture,
            ActionCatalogTint::indigo, { panelSearch, bindingPicker, menuBarFavorite, seedDefaults } },
        { BuiltInActionID::openSettings, ActionCatalogCategory::tools, ActionCatalogTint::neutral,
            { specializedUI } },
        { BuiltInActionID::openMarkdown, ActionCatalogCategory::tools, ActionCatalogTint::brown,
            { panelSearch, bindingPicker, menuBarFavorite } },
    };
    for (const Case& c : cases) {
        const ActionCatalogEntry& entry = entryOf(c.id);
        EXPECT_EQ(entry.category, c.category) << QString(c.id).toStdString();
        EXPECT_EQ(entry.semanticTint, c.tint) << QString(c.id).toStdString();
        EXPECT_EQ(entry.surfaces, c.surfaces) << QString(c.id).toStdString();
    }
    // One action can depend on several modules. They are compared as a list, so their order
    // matters, unlike that of the surfaces above.
    EXPECT_EQ(entryOf(BuiltInActionID::captureScreenRegionAndTranslate).moduleIDs,
        (QList<FeatureModuleID> {
            FeatureModuleID::screenshot, FeatureModuleID::ocr, FeatureModuleID::translation }));
    for (const char* miss : { "notAnAction", "OpenSettings", "open-settings", "" })
        EXPECT_EQ(ActionCatalog::entry(QString::fromUtf8(miss)), nullptr) << miss;
}

TEST(ActionCatalog, SurfacesWithEveryModuleOn)
{
    // Search and the specialised surface split the table between them: 34 + 16 = 50.
    EXPECT_EQ(visibleIDs(ActionCatalogSurface::panelSearch).size(), 34);
    EXPECT_EQ(visibleIDs(ActionCatalogSurface::bindingPicker), visibleIDs(ActionCatalogSurface::panelSearch));
    EXPECT_EQ(visibleIDs(ActionCatalogSurface::specializedUI).size(), 16);
    EXPECT_EQ(visibleIDs(ActionCatalogSurface::seedDefaults).size(), 8);
    EXPECT_EQ(visibleIDs(ActionCatalogSurface::menuBarFavorite),
        actionIDList({ BuiltInActionID::openClipboardHistory, BuiltInActionID::openCalendar,
            BuiltInActionID::openMarkdown, BuiltInActionID::openCalculator, BuiltInActionID::pickColor,
            BuiltInActionID::captureScreenRegionAndRecognize, BuiltInActionID::captureScreenRegion,
            BuiltInActionID::startScreenRecording, BuiltInActionID::startRegionScreenRecording,
            BuiltInActionID::openTranslator }));

    // visibleDescriptors must make the same choice in the same order as visibleEntries, only
    // handing out descriptors instead of entries.
    QStringList descriptorIDs;
    for (const BuiltInActionDescriptor& descriptor :
        ActionCatalog::visibleDescriptors(ActionCatalogSurface::menuBarFavorite, {}))
        descriptorIDs.append(descriptor.id);
    EXPECT_EQ(descriptorIDs, visibleIDs(ActionCatalogSurface::menuBarFavorite));
}

TEST(ActionCatalog, DisabledModulesHideTheirActionsOnEverySurface)
{
    // The set names the modules that are off, not those that are on.
    const FeatureModuleState ocrOff(QSet<FeatureModuleID> { FeatureModuleID::ocr });
    // Three actions need text recognition, but the search panel drops only from 34 to 32 below,
    // since the one that also translates is on the specialised surface alone.
    const QStringList hidden = actionIDList({ BuiltInActionID::ocrClipboardImage,
        BuiltInActionID::captureScreenRegionAndRecognize, BuiltInActionID::captureScreenRegionAndTranslate });
    for (const ActionCatalogSurface surface : allCases<ActionCatalogSurface>()) {
        const QStringList visible = visibleIDs(surface, ocrOff);
        for (const QString& id : hidden)
            EXPECT_FALSE(visible.contains(id))
                << id.toStdString() << " on " << storedName(surface).toStdString();
    }
    // Shows that the action is there with everything on. Without this, its absence above could
    // come from it never being listed.
    EXPECT_TRUE(visibleIDs(ActionCatalogSurface::specializedUI)
                    .contains(BuiltInActionID::captureScreenRegionAndTranslate));
    EXPECT_EQ(visibleIDs(ActionCatalogSurface::panelSearch, ocrOff).size(), 32);
    // Looking up an entry by ID ignores module state; only the visible lists are filtered.
    EXPECT_NE(ActionCatalog::entry(BuiltInActionID::ocrClipboardImage), nullptr);

    // Settings stays reachable whatever is switched off.
    constexpr auto every = allCases<FeatureModuleID>();
    // The first test requires each entry to name at least one module, Settings included. It
    // therefore stays visible although its modules are off, and is the only action that does.
    const FeatureModuleState allOff(QSet<FeatureModuleID>(every.begin(), every.end()));
    EXPECT_EQ(visibleIDs(ActionCatalogSurface::specializedUI, allOff),
        QStringList { BuiltInActionID::openSettings });
    EXPECT_TRUE(visibleIDs(ActionCatalogSurface::panelSearch, allOff).isEmpty());
}

TEST(ActionCatalog, CaseNamesParseExactly)
{
    for (const ActionCatalogTint tint : allCases<ActionCatalogTint>())
        EXPECT_EQ(fromStoredName<ActionCatalogTint>(storedName(tint)), tint);
    EXPECT_EQ(storedName(ActionCatalogCategory::windowSystem), QStringLiteral("windowSystem"));
    EXPECT_EQ(
        fromStoredName<ActionCatalogSurface>(u"menuBarFavorite"), ActionCatalogSurface::menuBarFavorite);
    // Parsing gives nothing for another case, a leading space or empty text; it never falls back
    // to a default value.
    EXPECT_EQ(fromStoredName<ActionCatalogSurface>(u"MenuBarFavorite"), std::nullopt);
    EXPECT_EQ(fromStoredName<ActionCatalogCategory>(u" tools"), std::nullopt);
    EXPECT_EQ(fromStoredName<ActionCatalogTint>(u""), std::nullopt);
}
