#include "x11/kit/DesktopTool.h"
#include "x11/kit/Wait.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

// The desktop the x11 tests run in: a real X server with an EWMH window manager.
TEST(X11Session, RunsOnXcbWithAWindowManagerThatActivatesWindows)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

    EXPECT_TRUE(x11kit::runTool(
        QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") })
                    .output.contains("window id"));

    QWidget window;
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(x11kit::waitFor([&] { return window.isActiveWindow(); }));
}
