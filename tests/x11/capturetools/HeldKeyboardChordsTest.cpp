#include "app/environment/AppEnvironment.h"
#include "app/environment/AppServices.h"
#include "core/windows/PanelWindow.h"
#include "widgets/shell/LaunchedDelegate.h"
#include "x11/capturetools/CaptureToolsSupport.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/KeyboardProbe.h"
#include "x11/kit/Wait.h"

#include <QFile>

#include <gtest/gtest.h>

// The capture overlay and the colour picker hold the keyboard, so their own keys never fire as
// global chords: they must know them among the keys they receive. Real key presses (XTEST)
// into the launched application in this process, whose status line the test reads.
namespace {
using namespace quorvel;
using namespace x11kit;
using capturetools::showing;

struct HeldKeyboard {
    QTemporaryDir bindings;
    std::unique_ptr<LaunchedDelegate> launched;

    HeldKeyboard()
    {
        QFile file(bindings.filePath(QStringLiteral("bindings.json")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            R"([{"directKey": "g", "globalTrigger": true, "id": "record-region", "kind": "builtInAction",
            "subtitle": "", "target": "startRegionScreenRecording", "title": "Record Region", "trigger": ""},
            {"directKey": "p", "globalTrigger": true, "id": "pick", "kind": "builtInAction",
            "subtitle": "", "target": "pickColor", "title": "Pick", "trigger": ""},
            {"directKey": "y", "globalTrigger": true, "id": "capture-region", "kind": "builtInAction",
            "subtitle": "", "target": "captureScreenRegion", "title": "Capture Region", "trigger": ""}])");
        file.close();
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), bindings.path());
        environment.insert(QStringLiteral("QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS"), QStringLiteral("1"));
        launched = std::make_unique<LaunchedDelegate>(environment);
    }

    QString status() const { return launched->delegate->environment()->services().panel().statusMessage(); }
};

TEST(X11HeldKeyboardChords, TheRegionRecordingKeyPressedAgainClosesItsSelection)
{
    HeldKeyboard app;
    key(QStringLiteral("super+g"));
    ASSERT_TRUE(waitFor([] { return showing(QStringLiteral("Capture overlay")); }))
        << app.status().toStdString();
    key(QStringLiteral("super+g"));
    EXPECT_TRUE(waitFor([] { return !showing(QStringLiteral("Capture overlay")); }));
    EXPECT_TRUE(waitFor([&] { return app.status() == QStringLiteral("Region recording cancelled."); }))
        << app.status().toStdString();
}

int overlaysShowing()
{
    return int(windows(
        { QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Capture overlay$") })
                   .size());
}

// A capture opened over a region-recording selection, then cancelled: the selection below keeps
// the keyboard, and its own key still closes it.
TEST(X11HeldKeyboardChords, ACaptureCancelledOverARecordingSelectionLeavesItTheKeyboard)
{
    HeldKeyboard app;
    key(QStringLiteral("super+g"));
    ASSERT_TRUE(waitFor([] { return overlaysShowing() == 1; })) << app.status().toStdString();
    key(QStringLiteral("super+y"));
    ASSERT_TRUE(waitFor([] { return overlaysShowing() == 2; })) << app.status().toStdString();
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitFor([] { return overlaysShowing() == 1; }));
    // The capture held the keyboard until now: held at the first look proves nothing. It ends
    // held by the selection and stays so.
    EXPECT_TRUE(waitFor([] { return holdsFor([] { return !keyboardIsFree(); }, 500); }));
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitFor([] { return overlaysShowing() == 0; }));
}

TEST(X11HeldKeyboardChords, TheColourPickerKeyWhileItIsOpenSaysSoAndLeavesItOpen)
{
    HeldKeyboard app;
    key(QStringLiteral("super+p"));
    ASSERT_TRUE(waitFor([] { return showing(QStringLiteral("Pick Color")); })) << app.status().toStdString();
    // Its own grab, not the focus, brings it the keys.
    ASSERT_TRUE(waitFor([] { return !keyboardIsFree(); }));
    key(QStringLiteral("super+p"));
    EXPECT_TRUE(waitFor([&] { return app.status() == QStringLiteral("Color picker is already active."); }))
        << app.status().toStdString();
    EXPECT_TRUE(showing(QStringLiteral("Pick Color")));
    // The key went no further: the picker still takes its own keys.
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitFor([] { return !showing(QStringLiteral("Pick Color")); }));
}

} // namespace
