/*
 * Covers the small types around running an action: the record of open app groups, the controller
 * used where running apps can't be controlled, the result with its optional receipt, and the
 * stored names of the retrigger choices. The tests are independent and share no state.
 */
#include "core/actions/ActionResult.h"
#include "core/actions/AppGroupRetriggerBehavior.h"
#include "core/actions/AppGroupSession.h"
#include "core/actions/UnavailableRunningAppController.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(AppGroupSession, TracksOpenedGroupsOnly)
{
    AppGroupSession session;
    EXPECT_FALSE(session.isOpen(QStringLiteral("group")));
    session.markClosed(QStringLiteral("never-opened"));
    EXPECT_FALSE(session.isOpen(QStringLiteral("never-opened")));

    session.markOpened(QStringLiteral("group"));
    // Opening is not counted: after two openings a single close leaves the group closed.
    session.markOpened(QStringLiteral("group"));
    EXPECT_TRUE(session.isOpen(QStringLiteral("group")));
    EXPECT_FALSE(session.isOpen(QStringLiteral("Group")));
    session.markClosed(QStringLiteral("group"));
    EXPECT_FALSE(session.isOpen(QStringLiteral("group")));
}

TEST(UnavailableRunningAppController, NothingRunsAndClosingGoesAhead)
{
    UnavailableRunningAppController unavailable;
    // Called through the interface, as a caller would. Each query and command answers false, but
    // the confirmation answers true, so closing a group is not held up.
    RunningAppControlling& controller = unavailable;
    const QString app = QStringLiteral("/usr/share/applications/a.desktop");
    EXPECT_FALSE(controller.isRunning(app));
    EXPECT_FALSE(controller.quit(app));
    EXPECT_TRUE(controller.confirmGroupClose(QStringLiteral("Work"), 2));
    EXPECT_FALSE(controller.isFrontmost(app));
    EXPECT_FALSE(controller.hide(app));
}

TEST(ActionResult, AbsentReceiptDiffersFromAnEmptyOne)
{
    const ActionResult plain { QStringLiteral("Opened"), QStringLiteral("Editor"), std::nullopt };
    ActionResult withEmpty = plain;
    withEmpty.receipt = ActionReceipt {};
    // An unset receipt and a default one are different results, even though the default one
    // carries no text of its own.
    EXPECT_NE(plain, withEmpty);
    EXPECT_EQ(
        withEmpty, (ActionResult { QStringLiteral("Opened"), QStringLiteral("Editor"), ActionReceipt {} }));
    EXPECT_NE((ActionReceipt { QStringLiteral("a") }), (ActionReceipt { QStringLiteral("b") }));
}

TEST(AppGroupRetriggerBehavior, StoredNames)
{
    EXPECT_EQ(allCases<AppGroupRetriggerBehavior>(),
        (std::array { AppGroupRetriggerBehavior::toggleHide, AppGroupRetriggerBehavior::closeConfirm,
            AppGroupRetriggerBehavior::close }));
    EXPECT_EQ(storedName(AppGroupRetriggerBehavior::closeConfirm), QStringLiteral("closeConfirm"));
    EXPECT_EQ(fromStoredName<AppGroupRetriggerBehavior>(u"close"), AppGroupRetriggerBehavior::close);
    EXPECT_EQ(fromStoredName<AppGroupRetriggerBehavior>(u"Close"), std::nullopt);
}
