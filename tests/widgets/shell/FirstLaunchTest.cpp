#include "widgets/shell/LaunchedDelegate.h"

#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "app/settings/OnboardingWindow.h"
#include "app/settings/SettingsWiring.h"
#include "core/settings/LaunchPresentation.h"
#include "core/windows/PanelWindow.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace quorvel;

// The panel stays above every window: on the first launch it would cover the guide and take its
// keys. The guide comes alone and brings the panel once finished.
TEST(FirstLaunch, TheGuideComesAloneInFrontAndTheFinishedGuideBringsThePanel)
{
    LaunchedDelegate launched;
    AppEnvironment& environment = *launched.delegate->environment();
    launched.delegate->present(LaunchPresentation::panelWithOnboarding);
    QApplication::processEvents();
    OnboardingWindow* guide = environment.settingsWindows().onboardingWindow();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_FALSE(environment.services().panel().isVisible());

    guide->showStep(OnboardingWindow::Step::done);
    guide->next();
    QApplication::processEvents();
    EXPECT_TRUE(environment.services().panel().isVisible());
}
