#include "platform/x11/X11DisplayFreezer.h"
#include "x11/capturetools/CaptureToolsSupport.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QImage>
#include <QProcess>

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

} // namespace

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
