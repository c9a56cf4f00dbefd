#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "platform/x11/X11FocusReturner.h"

#include "x11/kit/DesktopTool.h"
#include "x11/kit/OtherApplication.h"
#include "x11/kit/Wait.h"

#include <QApplication>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace x11kit;

TEST(FocusAndFeedback, TheBadgeNeverTakesFocusFromTheApplicationInFront)
{
    OtherApplication other;
    ASSERT_NE(other.window, 0u);
    ASSERT_TRUE(waitFor([&] { return activeWindow() == other.window; }));

    FloatingFeedbackPresenter presenter;
    presenter.showReceipt(ActionReceipt { QStringLiteral("✓ Done") }, 2.4);
    ASSERT_TRUE(waitFor([&] { return presenter.receiptWindow().isVisible(); }));
    const QRect badge = presenter.receiptWindow().geometry();
    EXPECT_EQ(badge.right() + 1, 1280 - FloatingBadgeWindow::rightInset);
    EXPECT_EQ(badge.top(), 26);
    QCoreApplication::processEvents();
    EXPECT_EQ(activeWindow(), other.window);
}

TEST(FocusAndFeedback, FocusReturnsToTheApplicationThatWasInFront)
{
    OtherApplication other;
    ASSERT_TRUE(waitFor([&] { return activeWindow() == other.window; }));
    const std::unique_ptr<FocusReturning> returner = X11FocusReturner::create();
    const std::optional<FocusReturnTarget> target = returner->capture();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->window, other.window);
    EXPECT_EQ(target->processId, other.xterm.processId());

    // Our own window in front: nothing to return to.
    QWidget own;
    own.resize(200, 100);
    own.show();
    own.activateWindow();
    // The window manager announces the new active window a moment after Qt sees the focus.
    // Under load the window manager can hand focus back and forth once more before it settles,
    // so the two readings are asked together until they agree.
    EXPECT_TRUE(waitFor([&] { return activeWindow() == own.winId() && !returner->capture(); }));

    returner->restore(*target, 0.05);
    EXPECT_TRUE(waitFor([&] { return activeWindow() == other.window; }));
}

TEST(FocusAndFeedback, AnApplicationThatQuitIsNotActivated)
{
    const std::unique_ptr<FocusReturning> returner = X11FocusReturner::create();
    std::optional<FocusReturnTarget> target;
    {
        OtherApplication other;
        ASSERT_TRUE(waitFor([&] { return activeWindow() == other.window; }));
        target = returner->capture();
    }
    ASSERT_TRUE(target);
    QWidget own;
    own.show();
    own.activateWindow();
    ASSERT_TRUE(waitFor([&] { return own.isActiveWindow(); }));
    returner->restore(*target, 0.05);
    // Nothing marks a restore that activated nothing: our window must stay in front for six
    // times the restore's delay.
    EXPECT_TRUE(holdsFor([&] { return own.isActiveWindow(); }, 300));
}
