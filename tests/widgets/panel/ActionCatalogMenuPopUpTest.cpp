/*
 * Fills a combo box with the menu-bar favourites of the action catalog and checks which rows can
 * be read back as a choice. FavouritePopUp puts in a tagged "None" item and a separator, then
 * appends the catalog sections; the tests ask for a selection by row index. The module state at
 * filling and the state at reading are separate arguments, so a module can go off in between.
 */
#include "app/panel/ActionCatalogMenuPopUp.h"

#include "core/panel/ActionCatalogMenuPresentation.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// A favourite pop-up as the settings window builds it: its "None" item and a separator first.
struct FavouritePopUp {
    QComboBox popUp;

    explicit FavouritePopUp(const FeatureModuleState& builtUnder, bool includesDisabled)
    {
        popUp.addItem(QStringLiteral("None"));
        // The tag lets row 0 be read back as clear(); the separator in row 1 has no such tag and
        // gives no selection.
        popUp.setItemData(0, ActionCatalogMenuPresentation::clearItemTag, ActionCatalogMenuPopUp::tagRole);
        popUp.insertSeparator(1);
        ActionCatalogMenuPopUp::append(
            ActionCatalogMenuPresentation::sections(ActionCatalogSurface::menuBarFavorite, builtUnder,
                includesDisabled, ResolvedAppLanguage::english),
            &popUp);
    }

    // Gives -1 when no row has the text, which the last test uses to prove that a row was left
    // out.
    int indexOf(const char* text) const { return popUp.findText(QString::fromUtf8(text)); }

    std::optional<ActionCatalogMenuSelection> select(int index, const FeatureModuleState& now = {}) const
    {
        return ActionCatalogMenuPopUp::selection(
            &popUp, index, ActionCatalogSurface::menuBarFavorite, now, true);
    }
};

} // namespace

TEST(ActionCatalogMenuPopUp, AppendsHeadersAndActionsAfterTheCallersItems)
{
    const FavouritePopUp favourites({}, false);
    const QComboBox& popUp = favourites.popUp;
    EXPECT_EQ(popUp.itemText(0), QStringLiteral("None"));
    EXPECT_EQ(popUp.itemText(2), QStringLiteral("Capture & Recording"));
    EXPECT_EQ(popUp.itemData(3).toString(), QStringLiteral("pickColor"));
    // The caller's two rows, three section headers and ten actions make 15.
    EXPECT_EQ(popUp.count(), 2 + 3 + 10) << "three sections of the ten favourites";
}

TEST(ActionCatalogMenuPopUp, ReadsBackOnlyUsableChoices)
{
    const FavouritePopUp favourites({}, false);
    EXPECT_EQ(favourites.select(0), ActionCatalogMenuSelection::clear());
    EXPECT_EQ(favourites.select(1), std::nullopt) << "separator";
    EXPECT_EQ(favourites.select(favourites.indexOf("Tools")), std::nullopt) << "header";
    EXPECT_EQ(favourites.select(favourites.indexOf("Calculator")),
        ActionCatalogMenuSelection::action(QStringLiteral("openCalculator")));
    EXPECT_EQ(favourites.select(
                  favourites.indexOf("Calculator"), FeatureModuleState({ FeatureModuleID::calculator })),
        std::nullopt)
        << "its module went off after the pop-up was filled";
    // Both ends just outside the rows: -1 is also Qt's index for "no item", and count() is one
    // past the last row.
    EXPECT_EQ(favourites.select(-1), std::nullopt);
    EXPECT_EQ(favourites.select(favourites.popUp.count()), std::nullopt);
}

TEST(ActionCatalogMenuPopUp, ActionsOfSwitchedOffModulesStayListedButDisabled)
{
    const FeatureModuleState noCalculator({ FeatureModuleID::calculator });
    const FavouritePopUp favourites(noCalculator, true);
    const int calculator = favourites.indexOf("Calculator");
    ASSERT_GE(calculator, 0);
    EXPECT_EQ(favourites.select(calculator, noCalculator), std::nullopt);
    // The default state has the calculator on, so here only the row's own disabled look can refuse
    // it.
    EXPECT_EQ(favourites.select(calculator), std::nullopt) << "drawn disabled, so never a choice";
    EXPECT_EQ(FavouritePopUp(noCalculator, false).indexOf("Calculator"), -1);
}
