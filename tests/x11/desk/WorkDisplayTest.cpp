#include "x11/actions/DesktopTools.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <gtest/gtest.h>

// Two displays side by side, the primary on the left, and the user at work in a window on the
// right: the windows Ombril opens and the full-screen capture go to the right display, and a
// window restored from a frame no display shows comes back with its title bar on a display.
namespace {

using namespace x11kit;

constexpr int displayWidth = 640; // each half of the session's 1280×800 screen

struct WorkOnTheRight : ::testing::Test {
    OmbrilLauncher ombril;
    QProcess work;
    quint32 workWindow = 0;

    void SetUp() override
    {
        if (const QByteArray refused = splitIntoTwoMonitors(); !refused.isEmpty())
            GTEST_SKIP() << "no RandR 1.5 monitors here: " << refused.constData();
        // A red window well inside the right display, the one with the keyboard.
        work.start(QStringLiteral("xterm"),
            { QStringLiteral("-T"), QStringLiteral("work-on-the-right"), QStringLiteral("-bg"),
                QStringLiteral("red"), QStringLiteral("-geometry"), QStringLiteral("60x20+760+200") });
        ASSERT_TRUE(
            waitFor([&] { return (workWindow = windowTitled(QStringLiteral("work-on-the-right"))) != 0; }));
        ASSERT_TRUE(activate(workWindow));
        ASSERT_GE(windowPosition(workWindow).x(), displayWidth);
        ombril.acceptSyntheticModifiers();
        ombril.writeBindings(R"([
  {"directKey": "k", "globalTrigger": true, "id": "key-k", "kind": "builtInAction", "subtitle": "",
   "target": "openCalculator", "title": "Calculator", "trigger": ""},
  {"directKey": "f", "globalTrigger": true, "id": "full", "kind": "builtInAction", "subtitle": "",
   "target": "captureFullScreen", "title": "Full", "trigger": ""},
  {"directKey": "s", "globalTrigger": true, "id": "key-s", "kind": "builtInAction", "subtitle": "",
   "target": "openSettings", "title": "Settings", "trigger": ""},
  {"directKey": "l", "globalTrigger": true, "id": "key-l", "kind": "builtInAction", "subtitle": "",
   "target": "windowLeftHalf", "title": "Left Half", "trigger": ""}
])");
    }

    void TearDown() override
    {
        ombril.stop();
        work.kill();
        work.waitForFinished(5000);
        joinTheTwoMonitors();
    }

    // Super+F copies the right display, red window and all.
    void expectTheFullScreenCaptureOfTheRightDisplay()
    {
        key(QStringLiteral("super+f"));
        QImage shot;
        ASSERT_TRUE(waitFor([&] {
            if (!clipboardAs("TARGETS").contains("image/png"))
                return false;
            shot = QImage::fromData(clipboardAs("image/png"), "PNG");
            return !shot.isNull();
        })) << ombril.log().toStdString();
        EXPECT_EQ(shot.size(), QSize(displayWidth, 800));
        // The red window lies at x 760 on the desktop: 120 on the right display, none on the left.
        const QPoint inside = windowPosition(workWindow) - QPoint(displayWidth, 0) + QPoint(20, 20);
        EXPECT_EQ(shot.pixelColor(inside), QColor(Qt::red));
    }

    // The mapped window titled `title` once it is there; 0 when it never came.
    quint32 opened(const QString& title)
    {
        quint32 window = 0;
        EXPECT_TRUE(waitFor([&] { return (window = windowTitled(title)) != 0; }))
            << ombril.log().toStdString();
        return window;
    }
};

TEST_F(WorkOnTheRight, ACalculatorAskedForOpensOnTheRightDisplayAndFollowsItsRemoval)
{
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    ASSERT_TRUE(activate(workWindow));
    key(QStringLiteral("super+k"));
    const quint32 calculator = opened(QStringLiteral("Calculator"));
    ASSERT_NE(calculator, 0u);
    QPoint place = windowPosition(calculator);
    EXPECT_GE(place.x(), displayWidth);
    EXPECT_LT(place.x(), 2 * displayWidth);

    // The right display goes away: the calculator comes over to the one left.
    ASSERT_EQ(runTool(QStringLiteral("xrandr"), { QStringLiteral("--delmonitor"), QStringLiteral("right") })
                  .exitCode,
        0);
    EXPECT_TRUE(waitFor([&] {
        place = windowPosition(calculator);
        return place.x() >= 0 && place.x() < displayWidth;
    })) << place.x();
}

TEST_F(WorkOnTheRight, TheFullScreenCaptureCopiesTheRightDisplay)
{
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    ASSERT_TRUE(activate(workWindow));
    expectTheFullScreenCaptureOfTheRightDisplay();
}

TEST_F(WorkOnTheRight, SettingsSavedWhereNoDisplayShowsComeBackWithTheTitleBarOnADisplay)
{
    // Saved on a desk of other displays, far up and left of any here; and wider than either.
    ombril.writePreferences(R"({"QuorvelSettings": "-3000 -2000 1100 700"})");
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    key(QStringLiteral("super+s"));
    const quint32 settings = opened(QStringLiteral("Ombril Settings"));
    ASSERT_NE(settings, 0u);
    QPoint place;
    // Its client area starts below its title bar, and the bar on the screen.
    EXPECT_TRUE(waitFor([&] {
        place = windowPosition(settings);
        return place.x() >= 0 && place.x() < 2 * displayWidth && place.y() > 0 && place.y() < 800;
    })) << place.x()
        << "," << place.y();
}

// The same desk with Ombril at a scale of 2, the pointer resting on the left display: the X
// server places windows in device pixels, where the right display begins at 640, and the
// toolkit keeps that corner while it halves every size.
struct WorkOnTheRightAtScale2 : WorkOnTheRight {
    void SetUp() override
    {
        ombril.set("QT_SCALE_FACTOR", QStringLiteral("2"));
        WorkOnTheRight::SetUp();
        xdotool({ QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("600") });
    }
};

TEST_F(WorkOnTheRightAtScale2, TheCaptureTheCalculatorAndWindowArrangementFindTheRightDisplay)
{
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    ASSERT_TRUE(activate(workWindow));
    ASSERT_NO_FATAL_FAILURE(expectTheFullScreenCaptureOfTheRightDisplay());

    ASSERT_TRUE(activate(workWindow));
    key(QStringLiteral("super+k"));
    const quint32 calculator = opened(QStringLiteral("Calculator"));
    ASSERT_NE(calculator, 0u);
    EXPECT_GE(windowPosition(calculator).x(), displayWidth);

    // The left half of the right display: 640 to 960, the frame included.
    ASSERT_TRUE(activate(workWindow));
    key(QStringLiteral("super+l"));
    QRect arranged;
    EXPECT_TRUE(waitFor([&] {
        arranged = clientGeometry(workWindow);
        return arranged.left() >= displayWidth && arranged.left() < displayWidth + 10
            && arranged.right() < displayWidth * 3 / 2 && arranged.width() > displayWidth / 2 - 40;
    })) << arranged.x()
        << " " << arranged.width() << " " << ombril.log().toStdString();
}

} // namespace
