#include "app/environment/PlatformServices.h"
#include "app/feedback/FloatingBadgeWindow.h"
#include "app/feedback/FloatingFeedbackPresenter.h"
#include "core/shell/EscapeKeyWatch.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/Wait.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <optional>

// The countdown before a delayed capture, on a real X server, as the launched application sets
// it up: a tap of Escape, however short, cancels it at once, wherever the keyboard focus is.
using namespace quorvel;
using namespace x11kit;

namespace {

struct Countdown {
    PlatformServices platform { QProcessEnvironment::systemEnvironment() };
    FloatingFeedbackPresenter presenter;
    std::optional<bool> ranOut;

    Countdown()
    {
        presenter.setEscapeKeyProbe(platform.escapeKeyProbe());
        presenter.setEscapeKeyWatch(platform.makeEscapeKeyWatch());
    }
    void start()
    {
        ranOut.reset();
        presenter.startCountdown(3, [this](bool completed) { ranOut = completed; });
    }
};

TEST(CountdownEscape, EveryQuickTapOfEscapeCancelsTheCountdownAtOnce)
{
    Countdown countdown;
    for (int tap = 0; tap < 5; ++tap) {
        countdown.start();
        ASSERT_TRUE(countdown.presenter.countdownWindow().isVisible());
        QElapsedTimer sinceTap;
        sinceTap.start();
        // xdotool presses and releases at once: a tap that falls between two ticks of a poll.
        xdotool({ QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0"),
            QStringLiteral("Escape") });
        ASSERT_TRUE(waitFor([&] { return countdown.ranOut.has_value(); }, 2500)) << "tap " << tap;
        EXPECT_FALSE(*countdown.ranOut) << "tap " << tap;
        EXPECT_LT(sinceTap.elapsed(), 1500) << "tap " << tap;
        EXPECT_FALSE(countdown.presenter.countdownWindow().isVisible());
    }
}

TEST(CountdownEscape, TheWatchReportsNothingOnceStopped)
{
    PlatformServices platform { QProcessEnvironment::systemEnvironment() };
    const std::unique_ptr<EscapeKeyWatch> watch = platform.makeEscapeKeyWatch();
    int presses = 0;
    QObject::connect(watch.get(), &EscapeKeyWatch::escapePressed, [&] { ++presses; });
    watch->start();
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitFor([&] { return presses == 1; }));
    watch->stop();
    key(QStringLiteral("Escape a"));
    EXPECT_TRUE(holdsFor([&] { return presses == 1; }, 500));
}

} // namespace
