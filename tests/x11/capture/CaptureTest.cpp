/*
 * Checks screen capture on X11 partly by calling the capture classes in this process and partly by
 * sending keys to a separately launched ombril. The process tests prepare bindings, preferences
 * and environment before start, press a chord, then poll the clipboard, a log file or the window
 * list, because the result arrives some time after the key. The pictures are expected at 1280 by
 * 800, the whole desktop as one screen.
 */
#include "core/capture/CaptureOverlayPresenting.h"
#include "core/execution/ScreenCaptureTool.h"
#include "platform/x11/X11DisplayFreezer.h"
#include "platform/x11/X11WindowImageProvider.h"
#include "platform/x11/X11WindowList.h"
#include "x11/kit/CaptureSelection.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/OverlayCaptureContext.h"
#include "x11/kit/SolidWindowCapture.h"
#include "x11/kit/Wait.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

// Screenshots on the X11 desktop: the real freeze, window list and window pictures behind a
// scripted overlay, and the full-screen capture of a bound key in the real ombril process.
namespace {
using namespace quorvel;
using namespace x11kit;

} // namespace

TEST(X11Capture, FreezesEveryScreenWithAStableIdentity)
{
    const CaptureDisplaySnapshotSet set = X11DisplayFreezer().captureCurrentDisplays();
    ASSERT_EQ(set.snapshots.size(), QGuiApplication::screens().size());
    const CaptureDisplaySnapshot& main = set.snapshots.first();
    EXPECT_EQ(main.displayNumber, 1);
    EXPECT_EQ(main.image.size(), QSize(1280, 800));
    ASSERT_TRUE(main.displayUUID.has_value());
    // 36 characters is a UUID as text without braces: 32 hex digits and 4 hyphens.
    EXPECT_EQ(main.displayUUID->size(), 36);
    // A new freezer object must report the same UUID, so the identity belongs to the display and
    // not to one freeze.
    EXPECT_EQ(X11DisplayFreezer().captureCurrentDisplays().snapshots.first().displayUUID, main.displayUUID);
    ASSERT_TRUE(main.directDisplayID.has_value());
    X11DisplayFreezer plain;
    plain.setSharedMemoryAllowed(false);
    // With shared memory refused, the freeze still has to deliver the picture at full size.
    EXPECT_EQ(plain.captureCurrentDisplays().snapshots.first().image.size(), QSize(1280, 800));
}

TEST(X11Capture, CapturesAWindowWithoutACompositorFromTheFrozenDisplay)
{
    // The false passed below holds only while no compositor runs, so one left over would void the
    // test.
    ASSERT_FALSE(X11WindowImageProvider::compositorRuns());
    expectSolidWindowCaptured(false);
}

TEST(X11Capture, CapturesAWindowFromItsOwnPixmapUnderACompositor)
{
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), {});
    if (!compositor.waitForStarted())
        GTEST_SKIP() << "xcompmgr is not installed";
    // A started process is not yet an active compositor; capturing before the provider sees it
    // would take the other path.
    ASSERT_TRUE(waitFor([] { return X11WindowImageProvider::compositorRuns(); }));
    expectSolidWindowCaptured(true);
    compositor.terminate();
    // Waiting for the exit keeps this compositor from still running when a later test begins.
    compositor.waitForFinished();
}

TEST(X11Capture, FullScreenOnABoundKeyCopiesADisplaySizedPNG)
{
    OmbrilLauncher ombril;
    ombril.acceptSyntheticModifiers();
    ombril.writeBindings(R"([{"directKey": "f", "globalTrigger": true, "id": "full", "kind": "builtInAction",
        "subtitle": "", "target": "captureFullScreen", "title": "Full", "trigger": ""}])");
    ASSERT_TRUE(ombril.start()) << ombril.log().constData();
    key(QStringLiteral("super+f"));
    QByteArray png;
    // Each poll first asks which formats the clipboard offers and requests the PNG only once it is
    // listed. An empty read counts as not ready, so the wait ends with usable bytes in png.
    ASSERT_TRUE(waitFor([&] {
        const QByteArray targets = runTool(QStringLiteral("xclip"),
            { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                QStringLiteral("-t"), QStringLiteral("TARGETS") })
                                       .output;
        if (!targets.contains("image/png"))
            return false;
        png = runTool(QStringLiteral("xclip"),
            { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                QStringLiteral("-t"), QStringLiteral("image/png") })
                  .output;
        return !png.isEmpty();
    })) << ombril.log().constData();
    // Data that does not decode gives a null image of size 0x0, so this also proves that the PNG
    // is valid.
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), QSize(1280, 800));
}

TEST(X11Capture, TheCaptureLogNeverWritesThroughALinkPlantedAtItsPath)
{
    OmbrilLauncher ombril;
    ombril.acceptSyntheticModifiers();
    ombril.writeBindings(R"([{"directKey": "f", "globalTrigger": true, "id": "full", "kind": "builtInAction",
        "subtitle": "", "target": "captureFullScreen", "title": "Full", "trigger": ""}])");
    ombril.writePreferences(R"({"QuorvelCaptureDiagnostics": true})");
    ombril.writeFile(QStringLiteral("target"), "untouched");
    // diag.log becomes a symbolic link to target, so a plain open for writing at the configured
    // path would change the file checked at the end.
    ASSERT_TRUE(QFile::link(ombril.file(QStringLiteral("target")), ombril.file(QStringLiteral("diag.log"))));
    ASSERT_TRUE(QDir().mkpath(ombril.file(QStringLiteral("runtime"))));
    // Owner-only access is what the XDG convention demands of a runtime directory.
    ASSERT_TRUE(QFile::setPermissions(
        ombril.file(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ombril.set("QUORVEL_CAPTURE_DIAG_LOG", ombril.file(QStringLiteral("diag.log")));
    ombril.set("XDG_RUNTIME_DIR", ombril.file(QStringLiteral("runtime")));
    ASSERT_TRUE(ombril.start()) << ombril.log().constData();
    key(QStringLiteral("super+f"));
    const QString fallback = ombril.file(QStringLiteral("runtime/ombril-capture-diag.log"));
    // The line in the fallback log proves that logging is on and has happened. Without this wait,
    // an untouched target could simply mean that nothing had been written yet.
    ASSERT_TRUE(waitFor([&] {
        QFile file(fallback);
        return file.open(QIODevice::ReadOnly)
            && file.readAll().contains("] x11 hotkey fired: runDirectKey(\"f\")\n");
    })) << ombril.log().constData();
    QFile target(ombril.file(QStringLiteral("target")));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("untouched"));
}

TEST(X11Capture, TheCaptureChordRunsARegionCaptureThroughTheOverlay)
{
    OmbrilLauncher ombril;
    ombril.acceptSyntheticModifiers();
    ombril.set("QUORVEL_CAPTURE_STANDIN_OVERLAY", QStringLiteral("1"));
    ASSERT_TRUE(ombril.start()) << ombril.log().constData();
    // The pattern is anchored at both ends, so only a visible window with exactly this title
    // counts as the overlay.
    const auto overlayShown = [] {
        return !windows({ QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                            QStringLiteral("^Capture stand-in$") })
                    .isEmpty();
    };
    const auto clipboardTargets = [] {
        return runTool(QStringLiteral("xclip"),
            { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                QStringLiteral("-t"), QStringLiteral("TARGETS") })
            .output;
    };

    // Cancelled: nothing copied, and the next chord opens the overlay again.
    key(QStringLiteral("super+alt+shift+c"));
    ASSERT_TRUE(waitFor(overlayShown)) << ombril.log().constData();
    key(QStringLiteral("Escape"));
    // The first overlay must be gone before the next chord, or the wait after that chord could be
    // met by the old window.
    ASSERT_TRUE(waitFor([&] { return !overlayShown(); }));
    // With no image offered here, the PNG awaited after Return can only come from the second
    // capture.
    EXPECT_FALSE(clipboardTargets().contains("image/png"));

    key(QStringLiteral("super+alt+shift+c"));
    ASSERT_TRUE(waitFor(overlayShown)) << ombril.log().constData();
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitFor([&] { return clipboardTargets().contains("image/png"); }))
        << ombril.log().constData();
    const QByteArray png = runTool(QStringLiteral("xclip"),
        { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
            QStringLiteral("-t"), QStringLiteral("image/png") })
                               .output;
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), QSize(1280, 800));

    // Quitting while the overlay is open ends the waiting capture instead of hanging.
    key(QStringLiteral("super+alt+shift+c"));
    // The overlay has to be up before the signal, so that the quit really meets a capture still
    // waiting for its selection.
    ASSERT_TRUE(waitFor(overlayShown)) << ombril.log().constData();
    ombril.process().terminate();
    EXPECT_EQ(ombril.exitCode(), 0) << ombril.log().constData();
}
