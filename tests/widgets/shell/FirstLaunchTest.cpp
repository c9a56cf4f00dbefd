/*
 * Presents the first-launch state on an offscreen delegate and follows the panel and the
 * onboarding guide through closing early and finishing. present() shows the panel at once but
 * leaves the guide to the event loop, so events must be processed before the guide's window is
 * asked for.
 */
#include "widgets/shell/LaunchedDelegate.h"

#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/panel/PanelWindowController.h"
#include "app/panel/PanelWindowView.h"
#include "app/panel/PanelWiring.h"
#include "app/settings/OnboardingWindow.h"
#include "app/settings/SettingsWiring.h"
#include "core/settings/LaunchPresentation.h"
#include "core/windows/PanelWindow.h"

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace quorvel;

// The first launch shows the panel and then opens the guide over it: the guide is the panel's
// transient window, which window managers keep in front of the always-on-top panel, and it has
// the keys. Closing the guide before its end leaves the panel up.
TEST(FirstLaunch, TheGuideOpensOverThePanelAndClosingItEarlyLeavesThePanelUp)
{
    LaunchedDelegate launched;
    AppEnvironment& environment = *launched.delegate->environment();
    PanelWindow& panel = environment.services().panel();
    launched.delegate->present(LaunchPresentation::panelWithOnboarding);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(environment.settingsWindows().onboardingWindow(), nullptr) << "the guide comes after the panel";

    QApplication::processEvents();
    OnboardingWindow* guide = environment.settingsWindows().onboardingWindow();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    // The window handle is null until a native window exists, and the next check dereferences it.
    ASSERT_NE(guide->windowHandle(), nullptr);
    EXPECT_EQ(
        guide->windowHandle()->transientParent(), environment.panel().controller()->view().windowHandle());
    // Activation arrives through events and may take a moment, so it is waited for. The events
    // processed afterwards give the panel its chance to react to losing the keys.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == guide; }));
    QApplication::processEvents();
    EXPECT_TRUE(panel.isVisible()) << "the guide holding the keys does not hide the panel";

    QTest::keyClick(guide, Qt::Key_Escape);
    // processEvents() alone may leave a deleteLater() pending, so deferred deletions are delivered
    // explicitly. The guide pointer must not be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(environment.settingsWindows().onboardingWindow(), nullptr);
    EXPECT_TRUE(panel.isVisible());
}

TEST(FirstLaunch, AFinishedGuideShowsThePanel)
{
    LaunchedDelegate launched;
    AppEnvironment& environment = *launched.delegate->environment();
    PanelWindow& panel = environment.services().panel();
    launched.delegate->present(LaunchPresentation::panelWithOnboarding);
    QApplication::processEvents();
    OnboardingWindow* guide = environment.settingsWindows().onboardingWindow();
    ASSERT_NE(guide, nullptr);
    // Hides the panel first, so that its being visible at the end can only come from finishing the
    // guide.
    panel.dismissPanel();

    // Jumps to the last step, where a single next() finishes the guide.
    guide->showStep(OnboardingWindow::Step::done);
    guide->next();
    QApplication::processEvents();
    EXPECT_TRUE(panel.isVisible());
}
