#include "platform/x11/X11DisplayFreezer.h"
#include "x11/capturetools/CaptureToolsSupport.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

// The colour picker of a bound key in the real ombril process, over another client's window.
namespace {
using namespace quorvel;
using namespace x11kit;
using capturetools::clipboard;
using capturetools::showing;

const QString pickerTitle = QStringLiteral("Pick Color");

void startWithPickKey(OmbrilLauncher& ombril)
{
    ombril.acceptSyntheticModifiers();
    ombril.writeBindings(R"([{"directKey": "p", "globalTrigger": true, "id": "pick", "kind": "builtInAction",
        "subtitle": "", "target": "pickColor", "title": "Pick", "trigger": ""}])");
    ASSERT_TRUE(ombril.start()) << ombril.log().constData();
}

// A window over the whole screen whose every pixel has a colour of its own, neighbours apart.
class PixelGradientWindow final : public QWidget {
public:
    PixelGradientWindow()
    {
        setWindowTitle(QStringLiteral("pixel-gradient"));
        setWindowFlag(Qt::FramelessWindowHint);
        setGeometry(0, 0, 1280, 800);
    }
    static QColor at(QPoint pixel)
    {
        return QColor(pixel.x() % 256, pixel.y() % 256, 40 * (pixel.x() / 256));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QImage image(size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, at({ x, y }));
        }
        QPainter(this).drawImage(0, 0, image);
    }
};

} // namespace

// At a scale of 2 the toolkit gives the pointer in whole points, two device pixels apart: the
// pick is still the device pixel under the pointer, an odd one included.
TEST(X11ColorPicker, AtAScaleOf2AClickCopiesTheColourOfTheDevicePixelUnderThePointer)
{
    PixelGradientWindow gradient;
    gradient.show();
    const QPoint odd(777, 555);
    ASSERT_TRUE(waitFor([&] {
        const QImage root = X11DisplayFreezer().captureCurrentDisplays().snapshots.first().image;
        return root.pixelColor(odd) == PixelGradientWindow::at(odd);
    }));
    OmbrilLauncher ombril;
    ombril.set("QT_SCALE_FACTOR", QStringLiteral("2"));
    ASSERT_NO_FATAL_FAILURE(startWithPickKey(ombril));

    key(QStringLiteral("super+p"));
    ASSERT_TRUE(waitFor([] { return showing(pickerTitle); })) << ombril.log().constData();
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("700"), QStringLiteral("500") });
    clickAt(odd, 1);
    const QByteArray expected = PixelGradientWindow::at(odd).name().toUpper().toLatin1();
    EXPECT_TRUE(waitFor([&] { return clipboard("UTF8_STRING") == expected; }))
        << clipboard("UTF8_STRING").constData() << " for " << expected.constData();
}

TEST(X11ColorPicker, AClickCopiesTheColourUnderThePointerAndEscapeCopiesNothing)
{
    QProcess xterm;
    xterm.start(QStringLiteral("xterm"),
        { QStringLiteral("-T"), QStringLiteral("colour-target"), QStringLiteral("-bg"),
            QStringLiteral("rgb:1e/a0/5a"), QStringLiteral("-geometry"), QStringLiteral("40x12+300+200"),
            QStringLiteral("-e"), QStringLiteral("sleep"), QStringLiteral("600") });
    ASSERT_TRUE(xterm.waitForStarted());
    const QPoint inside(420, 300);
    ASSERT_TRUE(waitFor([&] {
        const QImage root = X11DisplayFreezer().captureCurrentDisplays().snapshots.first().image;
        return root.pixelColor(inside) == QColor(30, 160, 90);
    }));

    OmbrilLauncher ombril;
    ASSERT_NO_FATAL_FAILURE(startWithPickKey(ombril));

    key(QStringLiteral("super+p"));
    ASSERT_TRUE(waitFor([] { return showing(pickerTitle); })) << ombril.log().constData();
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitFor([] { return !showing(pickerTitle); }));
    EXPECT_FALSE(clipboard("TARGETS").contains("UTF8_STRING"));

    key(QStringLiteral("super+p"));
    ASSERT_TRUE(waitFor([] { return showing(pickerTitle); })) << ombril.log().constData();
    clickAt(inside, 1);
    ASSERT_TRUE(waitFor([] { return clipboard("UTF8_STRING") == "#1EA05A"; }))
        << clipboard("UTF8_STRING").constData() << ombril.log().constData();
    EXPECT_FALSE(showing(pickerTitle));
    xterm.kill();
    xterm.waitForFinished();
}

// The application's keys stay out of a pick, which holds the whole screen: Ctrl+, opens no
// settings under the picker, so that one Escape still cancels with the user's clipboard as it
// was, and Ctrl+Q does not end Ombril in the middle of a pick.
TEST(X11ColorPicker, CtrlCommaAndCtrlQDoNothingDuringAPick)
{
    OmbrilLauncher ombril;
    ASSERT_NO_FATAL_FAILURE(startWithPickKey(ombril));
    ASSERT_EQ(runTool(QStringLiteral("xclip"), { QStringLiteral("-selection"), QStringLiteral("clipboard") },
                  "the user's text")
                  .exitCode,
        0);
    ASSERT_TRUE(waitFor([] { return clipboard("UTF8_STRING") == "the user's text"; }));
    const QString settingsTitle = QStringLiteral("Ombril Settings");

    key(QStringLiteral("super+p"));
    ASSERT_TRUE(waitFor([] { return showing(pickerTitle); })) << ombril.log().constData();
    key(QStringLiteral("ctrl+comma"));
    EXPECT_TRUE(holdsFor([&] { return !showing(settingsTitle); }, 1000));
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitFor([] { return !showing(pickerTitle); })) << "one Escape cancels the pick";
    EXPECT_FALSE(showing(settingsTitle));
    EXPECT_EQ(clipboard("UTF8_STRING"), "the user's text");

    key(QStringLiteral("super+p"));
    ASSERT_TRUE(waitFor([] { return showing(pickerTitle); })) << ombril.log().constData();
    key(QStringLiteral("ctrl+q"));
    EXPECT_TRUE(holdsFor([&] { return showing(pickerTitle); }, 1000)) << ombril.log().constData();
    EXPECT_EQ(ombril.process().state(), QProcess::Running);
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitFor([] { return !showing(pickerTitle); }));
    EXPECT_EQ(clipboard("UTF8_STRING"), "the user's text");
}
