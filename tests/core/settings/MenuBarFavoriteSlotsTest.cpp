/*
 * Checks the fixed row of favourite slots, from the stored list to the entries shown. Loading
 * turns whatever was stored into exactly maximumCount slots, where an empty string is a free slot.
 * Setting a slot keeps ids unique by moving them, and filtering by enabled modules affects only
 * what is shown, not what is stored.
 */
#include "core/settings/MenuBarFavoriteSlots.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

QStringList visibleIDs(const MenuBarFavoriteSlots& favorites, const FeatureModuleState& state)
{
    QStringList ids;
    for (const ActionCatalogEntry& entry : favorites.visibleEntries(state))
        ids.append(entry.id());
    return ids;
}

} // namespace

TEST(MenuBarFavoriteSlots, StoredListsAreNormalisedInPlace)
{
    struct Case {
        std::optional<QStringList> stored;
        QStringList expected;
    };
    // A missing list gives the defaults, but an empty one means the user cleared all slots.
    // Positions are kept: in the third case the id is trimmed, the second openCalendar becomes an
    // empty slot, and openCalculator stays at index 3 instead of moving up. In the fourth, the
    // sixth and seventh ids are dropped.
    const Case cases[] = {
        { std::nullopt, { "openClipboardHistory", "openCalendar", "openMarkdown", "openCalculator", "" } },
        { QStringList(), { "", "", "", "", "" } },
        { QStringList { " openCalendar ", "", "openCalendar", "openCalculator" },
            { "openCalendar", "", "", "openCalculator", "" } },
        { QStringList { "pickColor", "openCalendar", "openMarkdown", "openCalculator", "openTranslator",
              "openClipboardHistory", "captureScreenRegion" },
            { "pickColor", "openCalendar", "openMarkdown", "openCalculator", "openTranslator" } },
        // A built-in that is no candidate is cleared; an id the catalogue does not know is kept.
        { QStringList { "openSettings", "futureAction", "\n" }, { "", "futureAction", "", "", "" } },
    };
    for (const Case& c : cases) {
        const MenuBarFavoriteSlots favorites = MenuBarFavoriteSlots::fromStored(c.stored);
        EXPECT_EQ(favorites.storedActionIDs(), c.expected) << c.expected.join(',').toStdString();
        EXPECT_EQ(favorites.actionIDs().size(), MenuBarFavoriteSlots::maximumCount);
    }
}

TEST(MenuBarFavoriteSlots, SettingASlotMovesACandidateAndIgnoresAnythingElse)
{
    const MenuBarFavoriteSlots initial
        = MenuBarFavoriteSlots::fromStored(QStringList { "", "", "openCalendar" });
    struct Case {
        std::optional<QString> id;
        int index;
        QStringList expected;
    };
    // Putting openCalendar in slot 0 empties slot 2, so it is moved and not doubled. Indexes 5 and
    // -1 lie outside 0 to 4 and change nothing. An unknown id is refused here although loading
    // would keep it. A blank or missing id clears the slot.
    const Case cases[] = {
        { "openCalendar", 0, { "openCalendar", "", "", "", "" } },
        { " pickColor ", 4, { "", "", "openCalendar", "", "pickColor" } },
        { "pickColor", 5, { "", "", "openCalendar", "", "" } },
        { "pickColor", -1, { "", "", "openCalendar", "", "" } },
        { "futureAction", 1, { "", "", "openCalendar", "", "" } },
        { "openSettings", 1, { "", "", "openCalendar", "", "" } },
        { "  ", 2, { "", "", "", "", "" } },
        { std::nullopt, 2, { "", "", "", "", "" } },
    };
    for (const Case& c : cases) {
        // Works on a copy, so every case starts from openCalendar in slot 2.
        MenuBarFavoriteSlots favorites = initial;
        favorites.setActionID(c.id, c.index);
        EXPECT_EQ(favorites.storedActionIDs(), c.expected)
            << c.id.value_or("<none>").toStdString() << " at " << c.index;
    }
}

TEST(MenuBarFavoriteSlots, VisibleEntriesSkipUnknownIdsAndDisabledModules)
{
    // Holds one unknown id and one free slot; both are left out of the visible entries, and the
    // rest keep their order.
    const MenuBarFavoriteSlots favorites = MenuBarFavoriteSlots::fromStored(
        QStringList { "futureAction", "openCalendar", "", "captureScreenRegionAndRecognize", "pickColor" });
    EXPECT_EQ(visibleIDs(favorites, FeatureModuleState::allEnabled()),
        QStringList({ "openCalendar", "captureScreenRegionAndRecognize", "pickColor" }));
    const FeatureModuleState withoutCalendarAndOCR = FeatureModuleState::allEnabled()
                                                         .setting(FeatureModuleID::calendar, false)
                                                         .setting(FeatureModuleID::ocr, false);
    EXPECT_EQ(visibleIDs(favorites, withoutCalendarAndOCR), QStringList { "pickColor" });
    // The hidden calendar entry is still in its slot, so it can show again when the module is
    // switched back on.
    EXPECT_EQ(favorites.storedActionIDs().at(1), "openCalendar");
}
