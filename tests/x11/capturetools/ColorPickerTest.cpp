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
    ombril.acceptSyntheticModifiers();
    ombril.writeBindings(R"([{"directKey": "p", "globalTrigger": true, "id": "pick", "kind": "builtInAction",
        "subtitle": "", "target": "pickColor", "title": "Pick", "trigger": ""}])");
    ASSERT_TRUE(ombril.start()) << ombril.log().constData();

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
