/*
 * Opens tool windows through the router, changes the app language while they are up and checks the
 * two ways they follow. The calculator stays the same object and swaps its texts, while the
 * clipboard history window is dropped and made anew at the next opening. Both effects are checked
 * right after setAppLanguage(), without processing events.
 */
#include "widgets/shell/LaunchedDelegate.h"

#include "app/clipboard/ClipboardHistoryWindow.h"
#include "app/clipboard/ClipboardWiring.h"
#include "app/desk/CalculatorWindow.h"
#include "app/desk/DeskToolsWiring.h"
#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "core/actions/BuiltInActionID.h"
#include "core/settings/SettingsModel.h"
#include "support/ScreenshotPath.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace quorvel;

TEST(LanguageChangeWindows, TheCalculatorChangesItsWordsInPlaceAndKeepsItsTape)
{
    LaunchedDelegate launched;
    AppEnvironment& environment = *launched.delegate->environment();
    ASSERT_TRUE(environment.services().router().run(BuiltInActionID::openCalculator));
    CalculatorWindow* calculator = environment.deskTools().calculatorWindow();
    ASSERT_NE(calculator, nullptr);
    // Puts one line on the tape, which a rebuilt window would have lost.
    calculator->input().setText(QStringLiteral("1+2"));
    calculator->commitLine();

    launched.delegate->settings().setAppLanguage(AppLanguage::simplifiedChinese);
    // The expected texts are looked up for this language by name and not for the current one, so
    // the checks do not depend on the switch they are testing.
    constexpr ResolvedAppLanguage chinese = ResolvedAppLanguage::simplifiedChinese;
    EXPECT_EQ(environment.deskTools().calculatorWindow(), calculator);
    EXPECT_EQ(calculator->windowTitle(), L10n::string(L10nKey::calculatorWindowTitle, chinese));
    EXPECT_EQ(
        calculator->input().placeholderText(), L10n::string(L10nKey::calculatorInputPlaceholder, chinese));
    EXPECT_EQ(calculator->copyAllButton().toolTip(), L10n::string(L10nKey::calculatorCopyAll, chinese));
    // Keys are found by the sign on their face, which stays the same in both languages; only the
    // tooltip and the accessible name are translated.
    EXPECT_EQ(calculator->key(QStringLiteral("＝"))->accessibleName(),
        L10n::string(L10nKey::calculatorEquals, chinese));
    EXPECT_EQ(
        calculator->key(QStringLiteral("⌫"))->toolTip(), L10n::string(L10nKey::calculatorBackspace, chinese));
    EXPECT_EQ(calculator->history().size(), 1);
    EXPECT_TRUE(calculator->isVisible());
    calculator->grab().save(screenshotPath(QStringLiteral("calculator-after-language-change-zh")));
}

TEST(LanguageChangeWindows, TheClipboardHistoryIsDroppedAndBuiltAgainInTheNewLanguage)
{
    LaunchedDelegate launched;
    AppEnvironment& environment = *launched.delegate->environment();
    AppWindowRouter& router = environment.services().router();
    ASSERT_TRUE(router.run(BuiltInActionID::openClipboardHistory));
    ASSERT_NE(environment.clipboard().historyWindow(), nullptr);
    EXPECT_TRUE(environment.clipboard().historyWindow()->isVisible());

    launched.delegate->settings().setAppLanguage(AppLanguage::simplifiedChinese);
    // A window pointer taken before the change would now dangle, so the test asks for the window
    // anew each time.
    EXPECT_EQ(environment.clipboard().historyWindow(), nullptr);

    // The router has to work after the drop as well: the same action that showed the first window
    // creates the second.
    ASSERT_TRUE(router.run(BuiltInActionID::openClipboardHistory));
    ClipboardHistoryWindow* rebuilt = environment.clipboard().historyWindow();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->windowTitle(),
        L10n::string(L10nKey::menuClipboardHistory, ResolvedAppLanguage::simplifiedChinese));
}
