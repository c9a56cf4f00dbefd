#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <gtest/gtest.h>

// The real ombril process with every platform service forced to its unavailable one.
using namespace x11kit;

TEST(UnavailablePlatform, StartsSaysGlobalKeysAreMissingAndStillShowsThePanel)
{
    OmbrilLauncher ombril;
    ombril.set("QUORVEL_PLATFORM", QStringLiteral("unavailable"));
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    EXPECT_TRUE(waitFor([&] {
        return ombril.log().contains("Global shortcuts are not available in this session.");
    })) << ombril.log().toStdString();

    // A second launch asks the first to show its panel.
    QProcess second;
    second.setProcessEnvironment(ombril.environment());
    second.start(QStringLiteral(QUORVEL_EXECUTABLE), {});
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(second), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(ombril.waitForEvents("panel.shown", 1));
    ombril.stop();
}
