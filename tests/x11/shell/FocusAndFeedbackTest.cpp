#include "feedback/FloatingBadgeWindow.h"
#include "feedback/FloatingFeedbackPresenter.h"
#include "platform/x11/X11FocusReturner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

quint32 activeWindow()
{
    return xdotool({QStringLiteral("getactivewindow")}).toUInt();
}

// Runs events until the desktop reaches the condition (or 10 s pass).
template <typename Condition> bool processEventsUntil(Condition condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

// Another application's window, active in front.
struct OtherApplication {
    QProcess xterm;
    quint32 window = 0;

    OtherApplication()
    {
        xterm.start(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("focus-target")});
        processEventsUntil([&] {
            window = xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^focus-target$")})
                         .section(QLatin1Char('\n'), 0, 0)
                         .toUInt();
            return window != 0;
        });
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    }
    ~OtherApplication()
    {
        xterm.kill();
        xterm.waitForFinished(5000);
    }
};

} // namespace

TEST(FocusAndFeedback, TheBadgeNeverTakesFocusFromTheApplicationInFront)
{
    OtherApplication other;
    ASSERT_NE(other.window, 0u);
    ASSERT_TRUE(processEventsUntil([&] { return activeWindow() == other.window; }));

    FloatingFeedbackPresenter presenter;
    presenter.showReceipt(ActionReceipt{QStringLiteral("✓ Done")}, 2.4);
    ASSERT_TRUE(processEventsUntil([&] { return presenter.receiptWindow().isVisible(); }));
    const QRect badge = presenter.receiptWindow().geometry();
    EXPECT_EQ(badge.right() + 1, 1280 - FloatingBadgeWindow::rightInset);
    EXPECT_EQ(badge.top(), 26);
    QCoreApplication::processEvents();
    EXPECT_EQ(activeWindow(), other.window);
}

TEST(FocusAndFeedback, FocusReturnsToTheApplicationThatWasInFront)
{
    OtherApplication other;
    ASSERT_TRUE(processEventsUntil([&] { return activeWindow() == other.window; }));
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
    EXPECT_TRUE(processEventsUntil([&] { return activeWindow() == own.winId() && !returner->capture(); }));

    returner->restore(*target, 0.05);
    EXPECT_TRUE(processEventsUntil([&] { return activeWindow() == other.window; }));
}

TEST(FocusAndFeedback, AnApplicationThatQuitIsNotActivated)
{
    const std::unique_ptr<FocusReturning> returner = X11FocusReturner::create();
    std::optional<FocusReturnTarget> target;
    {
        OtherApplication other;
        ASSERT_TRUE(processEventsUntil([&] { return activeWindow() == other.window; }));
        target = returner->capture();
    }
    ASSERT_TRUE(target);
    QWidget own;
    own.show();
    own.activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return own.isActiveWindow(); }));
    returner->restore(*target, 0.05);
    QElapsedTimer settle;
    settle.start();
    processEventsUntil([&] { return settle.elapsed() > 300; });
    EXPECT_TRUE(own.isActiveWindow());
}
