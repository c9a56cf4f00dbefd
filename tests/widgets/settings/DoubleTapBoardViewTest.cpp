/*
 * Checks the board of double-tap keys: which cells are reserved, which title a cell shows and
 * which list comes out when an assignment is cleared. The board does not change the list itself;
 * it emits the changed one, and the fixture records it, makes it the host's list and refreshes the
 * board. Tests set the settings and the bindings first and build the board afterwards, or refresh
 * it after a later change.
 */
#include "app/settings/DoubleTapBoardView.h"
#include "app/editor/BindingEditorCoordinator.h"
#include "core/l10n/LocalizedTitles.h"
#include "core/settings/SettingsModel.h"
#include "support/FakeSettingsHost.h"

#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// The title "Mine" differs from the title of the action on purpose, so a cell that shows the wrong
// one of the two is noticed.
ActionBinding builtIn(const QString& id, const QString& target, const std::optional<QString>& doubleTap)
{
    ActionBinding binding;
    binding.id = id;
    binding.title = QStringLiteral("Mine");
    binding.kind = ActionBindingKind::builtInAction;
    binding.target = target;
    binding.doubleTapModifier = doubleTap;
    return binding;
}

// The board over a list it edits as the application would: every applied list becomes the list.
struct Board {
    SettingsModel settings { std::make_shared<PreferenceStore>(), QProcessEnvironment() };
    FakeSettingsHost host;
    // A reference into the host, so an assignment here changes the list that the board is given.
    // `host` has to be declared before it.
    QList<ActionBinding>& bindings = host.bindingList;
    QList<QList<ActionBinding>> applied;
    BindingEditorCoordinator coordinator;
    // Declared last and so destroyed first, while the settings, the host and the coordinator it
    // was built with still exist.
    std::unique_ptr<DoubleTapBoardView> view;

    // Separate from construction, so that a test can fill in the settings and the bindings before
    // the board first reads them.
    void build()
    {
        view = std::make_unique<DoubleTapBoardView>(
            SettingsPageContext { .settings = &settings, .host = host }, coordinator);
        QObject::connect(view.get(), &DoubleTapBoardView::applyBindingsRequested,
            [this](const QList<ActionBinding>& list) {
                // Kept apart from `bindings`, so a test can tell that nothing was emitted from an
                // emitted list that happens to be equal.
                applied.append(list);
                bindings = list;
                view->refresh();
            });
    }
};

} // namespace

TEST(DoubleTapBoardView, KeysThatSummonThePanelAreReservedAndNeitherButtonActsOnThem)
{
    Board b;
    b.settings.setModifierTapOpensPanel(true);
    // Names the modifier without a side, so both the left and the right cell are reserved,
    // although the binding below is on the left one only.
    b.settings.setGlobalTriggerModifier(GlobalTriggerModifierSet { GlobalTriggerModifier::control });
    b.bindings
        = { builtIn(QStringLiteral("a"), QStringLiteral("openCalculator"), QStringLiteral("controlLeft")) };
    b.build();
    for (const QString& value : { QStringLiteral("controlLeft"), QStringLiteral("controlRight") }) {
        EXPECT_FALSE(b.view->targetButton(value)->isEnabled()) << value.toStdString();
        EXPECT_EQ(b.view->targetButton(value)->text(), QStringLiteral("Used to summon panel"));
        EXPECT_TRUE(b.view->clearButton(value)->isHidden());
    }
    // Called directly because the clear button is hidden. The call must have no effect, and the
    // empty `applied` shows that no list was emitted.
    b.view->clearTarget(QStringLiteral("controlLeft"));
    EXPECT_TRUE(b.applied.isEmpty());
    EXPECT_TRUE(b.view->targetButton(QStringLiteral("optionLeft"))->isEnabled());

    // Off as a panel entry, the kept assignment returns.
    b.settings.setModifierTapOpensPanel(false);
    b.view->refresh();
    EXPECT_TRUE(b.view->targetButton(QStringLiteral("controlLeft"))->isEnabled());
    EXPECT_FALSE(b.view->clearButton(QStringLiteral("controlLeft"))->isHidden());
}

TEST(DoubleTapBoardView, AnOwnedKeyShowsItsBuiltInTitleAndClearingHandsOverTheListWithoutIt)
{
    Board b;
    b.settings.setModifierTapOpensPanel(false);
    // A value for the whole family owns both cells; clearing one side keeps the other.
    b.bindings = { builtIn(QStringLiteral("a"), QStringLiteral("openCalculator"), QStringLiteral("option")) };
    b.build();
    // The action's own title, not the binding's "Mine".
    const QString calculator
        = *L10n::builtInActionTitle(QStringLiteral("openCalculator"), ResolvedAppLanguage::english);
    EXPECT_EQ(b.view->targetButton(QStringLiteral("optionLeft"))->text(), calculator);
    EXPECT_EQ(b.view->targetButton(QStringLiteral("optionRight"))->text(), calculator);
    EXPECT_EQ(b.view->targetButton(QStringLiteral("shiftLeft"))->text(), QStringLiteral("Not set"));
    EXPECT_TRUE(b.view->clearButton(QStringLiteral("shiftLeft"))->isHidden());

    b.view->clearTarget(QStringLiteral("optionLeft"));
    ASSERT_EQ(b.applied.size(), 1);
    ASSERT_EQ(b.applied.constFirst().size(), 1);
    // "option" stands for the left and the right key, so taking away the left one leaves
    // "optionRight". The binding itself stays, which is why the list still has one entry.
    EXPECT_EQ(b.applied.constFirst().constFirst().doubleTapModifier, QStringLiteral("optionRight"));
    EXPECT_EQ(b.view->targetButton(QStringLiteral("optionLeft"))->text(), QStringLiteral("Not set"));
    EXPECT_TRUE(b.view->clearButton(QStringLiteral("optionLeft"))->isHidden());
    EXPECT_EQ(b.view->targetButton(QStringLiteral("optionRight"))->text(), calculator);
}
