/*
 * Runs the composed application inside the test process on a live X server, beside an xterm that
 * stands for the window being typed in. The fixture records one single-colour picture as the
 * latest capture, so the built-in action can pin it at once and a screenshot can later be searched
 * for that colour. Mapping, client geometry and focus are read back from the X server, not from
 * Qt's widget state. Those answers arrive late, so expected changes are polled with waitFor, and
 * holdsFor checks that a state stays put for a while.
 */
#include "app/annotation/AnnotationPinsAndLibrary.h"
#include "app/annotation/AnnotationWiring.h"
#include "app/annotation/PinBoard.h"
#include "app/annotation/PinWindow.h"
#include "app/capture/CaptureWiring.h"
#include "app/clipboard/ClipboardWiring.h"
#include "app/environment/AppServices.h"
#include "app/environment/AppWindowRouter.h"
#include "app/panel/PanelWindowView.h"
#include "core/actions/BuiltInActionID.h"
#include "core/capture/RecentScreenCaptureStore.h"
#include "core/clipboard/ClipboardEntry.h"
#include "platform/x11/X11DisplayFreezer.h"
#include "support/EncodedImage.h"
#include "x11/actions/DesktopTools.h"
#include "x11/kit/ComposedPanel.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/Wait.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <iostream>

// Floating pins on a real desktop: where they appear, that they never take the keyboard from the
// window the user types in, and that a click gives it to them.
namespace {

using namespace quorvel;
using namespace x11kit;

// Qt's own connection, borrowed: it must not be disconnected here. The native interface exists
// only when Qt runs on its xcb platform, so these tests need that platform.
xcb_connection_t* connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Asks the server because QWidget::isVisible() turns true at show(), before the window is mapped.
// Viewable also requires every ancestor to be mapped, including a window manager's frame.
bool isViewable(const QWidget& window)
{
    // A window the server doesn't know gives a null reply, which counts as not viewable.
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection(), xcb_get_window_attributes(connection(), xcb_window_t(window.winId())), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    free(reply);
    return viewable;
}

class PinsOnTheDesktop : public ::testing::Test {
protected:
    // The xterm has to be active before a pin exists, or the focus checks would have nothing to
    // compare with. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        xterm.start(QStringLiteral("xterm"),
            { QStringLiteral("-T"), QStringLiteral("typing-here"), QStringLiteral("-geometry"),
                QStringLiteral("60x20+40+300") });
        typingWindow = activatedWindowTitled(QStringLiteral("typing-here"));
        ASSERT_NE(typingWindow, 0u);
        // Nothing is captured from the screen: this entry is what pinLastScreenshot finds as the
        // latest capture.
        app.environment->capture().recentScreenCaptureStore().record(
            ScreenCaptureResult { ScreenCaptureRegion::make(0, 0, 320, 200), CaptureOverlayAction::pin, {} },
            encodedImage("png", { 320, 200 }, QColor(200, 60, 40)));
    }
    void TearDown() override
    {
        // Waiting after the kill reaps the process, so that the next test's search by title
        // doesn't find this xterm.
        xterm.kill();
        xterm.waitForFinished(5000);
    }

    AppWindowRouter& router() { return app.environment->services().router(); }
    PinBoard& board() { return app.environment->annotation().pinsAndLibrary().pins(); }
    // Pins the latest screenshot and waits for its window to be mapped; the time that took.
    qint64 pinLastScreenshot(PinWindow** pin)
    {
        // Started before the action, so the time covers building the pin as well as mapping it.
        // The newest pin is taken to be the last on the board. The checks are EXPECT because a
        // fatal assertion can't be used in a function that returns a value.
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(router().run(BuiltInActionID::pinLastScreenshot));
        *pin = board().pins().last();
        EXPECT_TRUE(waitFor([&] { return isViewable(**pin); }, 5000));
        return clock.elapsed();
    }

    ComposedPanel app;
    QProcess xterm;
    quint32 typingWindow = 0;
};

// The pixels of the pinned screenshot's one colour, which nothing else on this desktop has.
qsizetype pinPixels(const QImage& picture)
{
    // In this format each pixel is one QRgb with opaque alpha, as QColor::rgb() gives it, so whole
    // values can be compared. Only exact matches count; a blended pixel doesn't.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb pinned = QColor(200, 60, 40).rgb();
    qsizetype found = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        found += std::count(line, line + pixels.width(), pinned);
    }
    return found;
}

TEST_F(PinsOnTheDesktop, TheLastScreenshotAppearsTopRightWithoutTakingTheFocus)
{
    PinWindow* pin = nullptr;
    pinLastScreenshot(&pin);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The content's top right corner: 32 left of and 48 below the free area's, frame aside.
    EXPECT_TRUE(waitFor(
        [&] {
            // QRect::right() is left + width - 1, hence the + 1 on both sides. With a free area
            // 1280 wide from x = 0, the content must end at 1248, so a 320 wide one starts at 928.
            const QRect client = clientGeometry(quint32(pin->winId()));
            return client.right() + 1 == available.right() + 1 - 32 && client.top() == available.top() + 48;
        },
        5000))
        << clientGeometry(quint32(pin->winId())).x() << "," << clientGeometry(quint32(pin->winId())).y();
    // Held for a while, since an activation could still come after the pin is mapped.
    EXPECT_TRUE(holdsFor([&] { return activeWindow() == typingWindow; }, 300));
    const QString desktop = QString::fromUtf8(runTool(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(pin->winId()), QStringLiteral("_NET_WM_DESKTOP") })
                                                  .output);
    // 0xFFFFFFFF in _NET_WM_DESKTOP means that the window is on all desktops.
    EXPECT_TRUE(desktop.contains(QStringLiteral("4294967295"))) << desktop.toStdString();
}

TEST_F(PinsOnTheDesktop, AClickThenEscapeHidesItAndTogglingTwiceBringsItBack)
{
    PinWindow* pin = nullptr;
    pinLastScreenshot(&pin);
    const QRect client = clientGeometry(quint32(pin->winId()));
    clickAt(client.center() + QPoint(0, 40), 1);
    // Escape goes to the window with the focus, so the pin must be active before it is pressed.
    ASSERT_TRUE(waitFor([&] { return activeWindow() == quint32(pin->winId()); }, 5000));
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitFor([&] { return !isViewable(*pin); }, 5000));
    // The pin is already hidden by Escape, and this first toggle must leave it so; the second
    // shows the same window again.
    router().run(BuiltInActionID::togglePinnedScreenshots);
    EXPECT_FALSE(isViewable(*pin));
    router().run(BuiltInActionID::togglePinnedScreenshots);
    EXPECT_TRUE(waitFor([&] { return isViewable(*pin); }, 5000));
}

TEST_F(PinsOnTheDesktop, ATextPinTakesTheKeyboardOnAClickForSelectionAndEscape)
{
    ClipboardEntry entry;
    entry.kind = ClipboardItemKind::text;
    entry.content = QStringLiteral("words to select and copy");
    app.environment->annotation().pinsAndLibrary().pinClipboardEntry(
        entry, app.environment->clipboard().monitor());
    PinWindow* pin = board().pins().last();
    ASSERT_TRUE(waitFor([&] { return isViewable(*pin); }, 5000));
    EXPECT_TRUE(holdsFor([&] { return activeWindow() == typingWindow; }, 200));
    clickAt(clientGeometry(quint32(pin->winId())).center() + QPoint(0, 20), 1);
    ASSERT_TRUE(waitFor([&] { return activeWindow() == quint32(pin->winId()); }, 5000));
    key(QStringLiteral("ctrl+a ctrl+c"));
    QByteArray copied;
    EXPECT_TRUE(waitFor([&] {
        // xclip is a separate client, so this proves that the text can be fetched from the X
        // clipboard, not just that the pin selected it.
        copied = runTool(QStringLiteral("xclip"),
            { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") })
                     .output;
        return copied == entry.content.utf8();
    })) << copied.toStdString();
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitFor([&] { return !isViewable(*pin); }, 5000));
}

// Under the launcher panel, a pin is in a screenshot started there as it shows once the panel is
// gone: the X server leaves what the panel drew on it until the pin draws again.
TEST_F(PinsOnTheDesktop, AScreenshotStartedInThePanelHoldsThePinThePanelCovered)
{
    PinWindow* pin = nullptr;
    pinLastScreenshot(&pin);
    // 64000 pixels: the pin drawn at one screen pixel per image pixel with nothing over it.
    constexpr qsizetype wholePin = 320 * 200;
    const quorvel::X11DisplayFreezer screen;
    ASSERT_TRUE(waitFor(
        [&] { return pinPixels(screen.captureCurrentDisplays().snapshots.first().image) == wholePin; }));
    // Shown once only to learn where the panel appears, then dismissed so the pin can be moved
    // there.
    ASSERT_TRUE(app.showActive());
    const QRect panel = app.panel().view().frameGeometry();
    app.panel().dismissPanel();
    // Lines up the two centres. A panel centred at (639, 243) and a 320 x 200 pin, whose own
    // centre is (159, 99), give (480, 144).
    const QPoint underThePanel = panel.center() - pin->rect().center();
    pin->move(underThePanel);
    // Where the window manager put it, as the X server has it.
    ASSERT_TRUE(waitFor(
        [&] {
            return pin->frameGeometry().topLeft() == underThePanel
                && clientGeometry(quint32(pin->winId())) == pin->geometry();
        },
        5000));
    ASSERT_TRUE(app.showActive());
    // Without this the final count could be right merely because the panel never covered the pin.
    ASSERT_TRUE(waitFor([&] {
        return pinPixels(screen.captureCurrentDisplays().snapshots.first().image) == 0;
    })) << "the panel at "
        << panel.x() << "," << panel.y() << " " << panel.width() << "x" << panel.height()
        << " does not cover the pin at " << pin->x() << "," << pin->y();

    // Replaces whatever the clipboard held with plain text, so the image awaited below can only
    // come from this capture.
    runTool(QStringLiteral("xclip"), { QStringLiteral("-selection"), QStringLiteral("clipboard") }, "-");
    ActionBinding full;
    full.id = QStringLiteral("full");
    full.kind = ActionBindingKind::builtInAction;
    full.target = BuiltInActionID::captureFullScreen;
    full.title = QStringLiteral("Full");
    app.panel().run(full);
    QImage frozen;
    ASSERT_TRUE(waitFor([&] {
        frozen = QImage::fromData(clipboardAs("image/png"), "PNG");
        return !frozen.isNull();
    }));
    // Any part of the pin still showing the panel's drawing would lower the count.
    EXPECT_EQ(pinPixels(frozen), wholePin);
}

TEST_F(PinsOnTheDesktop, TwentyPinsMapQuicklyAndLeaveTheActiveWindowAlone)
{
    QList<qint64> times;
    for (int i = 0; i < 20; ++i) {
        PinWindow* pin = nullptr;
        times.append(pinLastScreenshot(&pin));
        EXPECT_EQ(activeWindow(), typingWindow) << "after pin " << i;
    }
    EXPECT_TRUE(holdsFor([&] { return activeWindow() == typingWindow; }, 300));
    // Sorted for the median and the maximum: of 20 times, index 10 is the upper of the two middle
    // ones.
    std::sort(times.begin(), times.end());
    std::cout << "pin mapped after (ms): median " << times.at(times.size() / 2) << ", max " << times.last()
              << ", all";
    for (qint64 t : times)
        std::cout << ' ' << t;
    std::cout << '\n';
    // What any window of ours takes to map on this desktop right now: on a busy machine the X
    // server and the window manager answer late for everyone, and only the pin's own share counts.
    QList<qint64> floor;
    for (int i = 0; i < 5; ++i) {
        // Like the pins, it doesn't take the focus, and it is destroyed at the end of each round.
        QWidget plain(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        plain.setAttribute(Qt::WA_ShowWithoutActivating);
        plain.resize(200, 120);
        QElapsedTimer clock;
        clock.start();
        plain.show();
        EXPECT_TRUE(waitFor([&] { return isViewable(plain); }, 5000));
        floor.append(clock.elapsed());
    }
    std::sort(floor.begin(), floor.end());
    std::cout << "a plain window mapped after (ms): median " << floor.at(floor.size() / 2) << '\n';
    // Medians, so that a single slow window doesn't decide it. If plain windows take 30 ms, the
    // pins' median must stay below 80 ms.
    EXPECT_LT(times.at(times.size() / 2), 50 + floor.at(floor.size() / 2));
}

} // namespace
