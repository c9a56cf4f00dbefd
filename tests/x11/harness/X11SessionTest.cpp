#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

// The desktop the x11 tests run in: a real X server with an EWMH window manager.
TEST(X11Session, RunsOnXcbWithAWindowManagerThatActivatesWindows)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    EXPECT_TRUE(xprop.readAllStandardOutput().contains("window id"));

    QWidget window;
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!window.isActiveWindow() && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    EXPECT_TRUE(window.isActiveWindow());
}
