#include "core/annotation/AnnotationColor.h"
#include "core/l10n/L10n.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11DisplayFreezer.h"
#include "platform/x11/X11WindowList.h"
#include "support/ScreenshotPath.h"
#include "x11/actions/DesktopTools.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/KeyboardProbe.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"
#include "x11/shell/TrayWindows.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <X11/keysym.h>

// The capture overlay in the real ombril process, driven as a user would: the capture chord,
// a drag, keys, and the clipboard read back.
namespace {
using namespace x11kit;

// A window of coloured stripes over the whole screen, the test's own window that must get
// the focus back after a capture.
class PatternWindow final : public QWidget {
public:
    PatternWindow()
    {
        setWindowTitle(QStringLiteral("overlay-test-pattern"));
        setWindowFlag(Qt::FramelessWindowHint);
        setGeometry(0, 0, 1280, 800);
    }
    static QColor stripe(int x) { return QColor::fromHsv((x / 40 * 37) % 360, 160, 220); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int x = 0; x < width(); x += 40)
            painter.fillRect(x, 0, 40, height(), stripe(x));
    }
};

// Our windows on screen besides the overlay: after a capture, only a receipt badge can be one.
bool ombrilWindowShown()
{
    return !windows(
        { QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("ombril") })
                .isEmpty();
}

bool overlayShown()
{
    return !windows(
        { QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Capture overlay$") })
                .isEmpty();
}

quint32 focusedWindow()
{
    return xdotool({ QStringLiteral("getwindowfocus") }).toUInt();
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const auto reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(qstrlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// Another application's open menu as the keyboard sees it: a mapped override-redirect window of
// the active application, typed as a pop-up menu, holding an active keyboard grab, which it lets
// go, closing, at Escape.
class KeyboardGrabbingMenu {
public:
    KeyboardGrabbingMenu()
        : m_connection(quorvel::X11Connection::open())
    {
        m_connection->setEventHandler([this](xcb_generic_event_t* event) {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
            if ((event->response_type & ~0x80) != XCB_KEY_PRESS || key->detail != m_escape)
                return;
            m_gotEscape = true;
            xcb_ungrab_keyboard(m_connection->get(), XCB_CURRENT_TIME);
            xcb_unmap_window(m_connection->get(), m_window);
            xcb_flush(m_connection->get());
        });
    }

    // Whether it holds the keyboard now.
    bool open()
    {
        xcb_connection_t* c = m_connection->get();
        m_escape = m_connection->keycodeOf(0xff1b);
        m_window = xcb_generate_id(c);
        const uint32_t values[] = { 0xc828a0, 1 };
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, m_connection->rootWindow(), 900, 500, 120, 80, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
            values);
        // Typed as toolkits type their pop-up menus.
        const xcb_atom_t popupMenu = atom(c, "_NET_WM_WINDOW_TYPE_POPUP_MENU");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
            32, 1, &popupMenu);
        xcb_map_window(c, m_window);
        const auto reply = xcb_grab_keyboard_reply(c,
            xcb_grab_keyboard(c, 0, m_window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        free(reply);
        return grabbed;
    }
    bool gotEscape() const { return m_gotEscape; }

private:
    std::unique_ptr<quorvel::X11Connection> m_connection;
    xcb_keycode_t m_escape = 0;
    xcb_window_t m_window = 0;
    bool m_gotEscape = false;
};

// A plain window of another application as the window list sees it: unmanaged, of a solid
// colour, and named as the session's X server's (not this process's, whose windows are never
// offered).
class ForeignWindow {
public:
    struct Shape {
        QRect geometry; // the outer rectangle, border included
        int border = 0;
        bool inputOnly = false;
    };

    explicit ForeignWindow(const Shape& shape)
        : m_connection(quorvel::X11Connection::open())
    {
        xcb_connection_t* c = m_connection->get();
        m_window = xcb_generate_id(c);
        const int inner = 2 * shape.border;
        if (shape.inputOnly) {
            const uint32_t values[] = { 1 };
            xcb_create_window(c, 0, m_window, m_connection->rootWindow(), qint16(shape.geometry.x()),
                qint16(shape.geometry.y()), quint16(shape.geometry.width()), quint16(shape.geometry.height()),
                0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
        } else {
            const uint32_t values[] = { fillColour, borderColour, 1 };
            xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, m_connection->rootWindow(),
                qint16(shape.geometry.x()), qint16(shape.geometry.y()),
                quint16(shape.geometry.width() - inner), quint16(shape.geometry.height() - inner),
                quint16(shape.border), XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        }
        const uint32_t pid = sessionServerPid();
        xcb_change_property(
            c, XCB_PROP_MODE_REPLACE, m_window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_map_window(c, m_window);
        xcb_flush(c);
    }
    ~ForeignWindow()
    {
        xcb_destroy_window(m_connection->get(), m_window);
        xcb_flush(m_connection->get());
    }
    quint32 id() const { return m_window; }

    static constexpr uint32_t fillColour = 0xc828a0;
    static constexpr uint32_t borderColour = 0x20b040;

private:
    static uint32_t sessionServerPid()
    {
        const QStringList pids = qEnvironmentVariable("QUORVEL_X11_SESSION_PIDS").split(u' ');
        return pids.isEmpty() || pids.first().toUInt() == 0 ? 1u : pids.first().toUInt();
    }

    std::unique_ptr<quorvel::X11Connection> m_connection;
    xcb_window_t m_window = 0;
};

// Another program holding the keyboard that is no menu (a password prompt, a terminal in its
// secure keyboard mode): its own managed window, focused, with an active keyboard grab, noting
// every key it is given.
class KeyboardHoldingProgram {
public:
    KeyboardHoldingProgram()
        : m_connection(quorvel::X11Connection::open())
    {
        m_connection->setEventHandler([this](xcb_generic_event_t* event) {
            if ((event->response_type & ~0x80) == XCB_KEY_PRESS)
                m_received.append(reinterpret_cast<const xcb_key_press_event_t*>(event)->detail);
        });
    }

    // Whether it shows, has the focus and holds the keyboard.
    bool hold()
    {
        xcb_connection_t* c = m_connection->get();
        const xcb_window_t window = xcb_generate_id(c);
        const uint32_t values[] = { 0x3060c0 };
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, m_connection->rootWindow(), 200, 200, 400, 200, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
        const QByteArray title("keyboard-holder");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
            title.size(), title.constData());
        xcb_map_window(c, window);
        xcb_flush(c);
        if (!waitFor([&] { return windowTitled(QString::fromLatin1(title)) == window; }) || !activate(window))
            return false;
        const auto reply = xcb_grab_keyboard_reply(c,
            xcb_grab_keyboard(c, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        return grabbed;
    }
    bool received(xcb_keysym_t keysym) const { return m_received.contains(m_connection->keycodeOf(keysym)); }

private:
    std::unique_ptr<quorvel::X11Connection> m_connection;
    QList<xcb_keycode_t> m_received;
};

class CaptureOverlayX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        pattern.show();
        ASSERT_TRUE(waitFor([this] {
            window = windowTitled(QStringLiteral("overlay-test-pattern"));
            if (window == 0)
                return false;
            const QImage root = quorvel::X11DisplayFreezer().captureCurrentDisplays().snapshots.first().image;
            return root.pixelColor(620, 400).name() == PatternWindow::stripe(620).name();
        }));
        ASSERT_TRUE(activate(window));
        ombril.acceptSyntheticModifiers();
        ASSERT_TRUE(ombril.start()) << ombril.log().constData();
    }

    void openOverlay(const QString& keys = QStringLiteral("super+alt+shift+c"))
    {
        key(keys);
        ASSERT_TRUE(waitFor(overlayShown)) << ombril.log().constData() << diagnostics().constData();
        // Mapped comes a moment before the focus: keys typed in between would go elsewhere.
        ASSERT_TRUE(waitFor([] {
            return windows({ QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                               QStringLiteral("^Capture overlay$") })
                .contains(focusedWindow());
        })) << ombril.log().constData();
    }

    // The capture log, where a fixture turns it on.
    QByteArray diagnostics() const
    {
        QFile file(ombril.file(QStringLiteral("diag.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void dragFrom100To400()
    {
        xdotool({ QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100"),
            QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
            QStringLiteral("250"), QStringLiteral("200"), QStringLiteral("mousemove"), QStringLiteral("400"),
            QStringLiteral("300"), QStringLiteral("mouseup"), QStringLiteral("1") });
    }

    QImage copiedImage()
    {
        QByteArray png;
        EXPECT_TRUE(waitFor([&] {
            if (!clipboardAs("TARGETS").contains("image/png"))
                return false;
            png = clipboardAs("image/png");
            return !png.isEmpty();
        })) << ombril.log().constData();
        return QImage::fromData(png, "PNG");
    }

    PatternWindow pattern;
    quint32 window = 0;
    OmbrilLauncher ombril;
};

// Ombril with a region capture on the direct key Super+C: the one key heard while another
// client holds the keyboard, in the raw events.
class CaptureOverlayUnderMenuX11 : public CaptureOverlayX11 {
protected:
    void SetUp() override
    {
        ombril.writeBindings(
            R"([{"directKey": "c", "globalTrigger": true, "id": "region", "kind": "builtInAction",
            "subtitle": "", "target": "captureScreenRegion", "title": "Region", "trigger": ""}])");
        ombril.writePreferences(R"({"QuorvelCaptureDiagnostics": true})");
        ombril.set("QUORVEL_CAPTURE_DIAG_LOG", ombril.file(QStringLiteral("diag.log")));
        CaptureOverlayX11::SetUp();
    }
};

TEST_F(CaptureOverlayUnderMenuX11, AMenuKeepingTheKeyboardIsClosedWithEscapeSoTheOverlayGetsIt)
{
    KeyboardGrabbingMenu menu;
    ASSERT_TRUE(menu.open());
    ASSERT_NO_FATAL_FAILURE(openOverlay(QStringLiteral("super+c")));
    EXPECT_TRUE(menu.gotEscape());
    dragFrom100To400();
    key(QStringLiteral("Return"));
    const QImage copied = copiedImage();
    ASSERT_EQ(copied.size(), QSize(300, 200));
    EXPECT_EQ(copied.pixelColor(150, 100).name(), PatternWindow::stripe(250).name());
}

// Changing the chord and coming back to the trigger modifier alone arms nothing, but its capture
// key still opens the overlay, over displays frozen then.
TEST_F(CaptureOverlayUnderMenuX11, TheCaptureKeyWorksAfterShiftIsPressedAndReleasedUnderTheModifier)
{
    KeyboardGrabbingMenu menu;
    ASSERT_TRUE(menu.open());
    xdotool(
        { QStringLiteral("keydown"), QStringLiteral("super"), QStringLiteral("key"), QStringLiteral("shift"),
            QStringLiteral("key"), QStringLiteral("c"), QStringLiteral("keyup"), QStringLiteral("super") });
    ASSERT_TRUE(waitFor(overlayShown)) << ombril.log().constData() << diagnostics().constData();
    EXPECT_TRUE(menu.gotEscape());
    EXPECT_TRUE(diagnostics().contains("overlay presenting, frozenCandidates=nil (live enumeration)"))
        << diagnostics().constData();
    ASSERT_TRUE(waitFor([] {
        key(QStringLiteral("Escape"));
        return !overlayShown();
    }));
}

// An open menu is a window like any other: frozen with the displays, highlighted under the
// pointer once it has closed for the overlay, and captured by a click as it was.
TEST_F(CaptureOverlayUnderMenuX11, AnOpenMenuIsOfferedHighlightedAndCapturedAsAWindow)
{
    KeyboardGrabbingMenu menu;
    ASSERT_TRUE(menu.open());
    const auto screen
        = [] { return quorvel::X11DisplayFreezer().captureCurrentDisplays().snapshots.first().image; };
    ASSERT_TRUE(waitFor([&] { return screen().pixelColor(960, 540) == QColor(0xc8, 0x28, 0xa0); }));
    ASSERT_NO_FATAL_FAILURE(openOverlay(QStringLiteral("super+c")));
    ASSERT_TRUE(menu.gotEscape());
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("960"), QStringLiteral("560") });
    // The highlight's edge runs along the menu's left side, across its frozen picture.
    EXPECT_TRUE(waitFor([&] {
        const QImage shown = screen();
        return shown.pixelColor(901, 520) != shown.pixelColor(930, 520);
    }));
    xdotool({ QStringLiteral("click"), QStringLiteral("1") });
    key(QStringLiteral("Return"));
    const QImage copied = copiedImage();
    ASSERT_EQ(copied.size(), QSize(120, 80));
    EXPECT_EQ(copied.pixelColor(60, 40), QColor(0xc8, 0x28, 0xa0));
}

// The capture key opens the overlay whoever's menu holds the keyboard, and the menu closes.
TEST_F(CaptureOverlayUnderMenuX11, TheWindowManagersRootMenuIsClosedForTheOverlay)
{
    pattern.hide();
    ASSERT_TRUE(waitFor([] { return windowTitled(QStringLiteral("overlay-test-pattern")) == 0; }));
    clickAt(QPoint(640, 400), 3); // the desktop's menu
    // Whatever happens, the next test finds the keyboard free.
    const auto closeMenu = qScopeGuard([] {
        if (!keyboardIsFree())
            key(QStringLiteral("Escape"));
    });
    ASSERT_TRUE(waitFor([] { return !keyboardIsFree(); })) << "no root menu";
    ASSERT_NO_FATAL_FAILURE(openOverlay(QStringLiteral("super+c")));
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitFor([] { return !overlayShown(); }));
    EXPECT_TRUE(waitFor(keyboardIsFree)) << "the root menu is closed";
}

TEST_F(CaptureOverlayUnderMenuX11, AMenuOfAWindowInTheBackIsClosedForTheOverlay)
{
    QProcess terminal;
    terminal.start(QStringLiteral("xterm"), { QStringLiteral("-T"), QStringLiteral("front-terminal") });
    ASSERT_TRUE(terminal.waitForStarted());
    quint32 front = 0;
    ASSERT_TRUE(waitFor([&] { return (front = windowTitled(QStringLiteral("front-terminal"))) != 0; }));
    ASSERT_TRUE(activate(front));
    KeyboardGrabbingMenu menu; // this process's, behind the terminal
    ASSERT_TRUE(menu.open());
    ASSERT_NO_FATAL_FAILURE(openOverlay(QStringLiteral("super+c")));
    EXPECT_TRUE(menu.gotEscape());
    dragFrom100To400();
    key(QStringLiteral("Return"));
    EXPECT_EQ(copiedImage().size(), QSize(300, 200));
    terminal.terminate();
    terminal.waitForFinished(5000);
}

TEST_F(CaptureOverlayUnderMenuX11, OmbrilsOwnTrayMenuIsClosedForTheOverlay)
{
    QProcess tray;
    tray.start(QStringLiteral("trayer"),
        { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
            QStringLiteral("--widthtype"), QStringLiteral("request") });
    ASSERT_TRUE(tray.waitForStarted());
    pattern.hide(); // it would cover the tray
    QString icon;
    ASSERT_TRUE(waitFor([&] { return !(icon = traywindows::trayIconWindow()).isEmpty(); }));
    ASSERT_TRUE(traywindows::openTrayMenu(icon));
    ASSERT_TRUE(waitFor([] { return !keyboardIsFree(); })) << "the menu holds the keyboard";
    ASSERT_NO_FATAL_FAILURE(openOverlay(QStringLiteral("super+c")));
    key(QStringLiteral("f Return"));
    EXPECT_EQ(copiedImage().size(), QSize(1280, 800));
    EXPECT_TRUE(waitFor(keyboardIsFree)) << "the tray menu is closed";
    tray.terminate();
    tray.waitForFinished(5000);
}

// A menu of this process that names no process of its own is still known as ours: listed with
// its place and owner, never offered.
TEST(X11WindowListOfMenus, AnOwnMenuIsListedButNeverOffered)
{
    const std::unique_ptr<quorvel::X11Connection> connection = quorvel::X11Connection::open();
    xcb_connection_t* c = connection->get();
    const xcb_window_t menu = xcb_generate_id(c);
    const uint32_t values[] = { 0x3060c0, 1 };
    xcb_create_window(c, XCB_COPY_FROM_PARENT, menu, connection->rootWindow(), 300, 200, 120, 80, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
        values);
    xcb_map_window(c, menu);
    xcb_flush(c);
    const auto listed = [menu]() -> std::optional<quorvel::CaptureWindowListing::Window> {
        for (const quorvel::CaptureWindowListing::Window& window : quorvel::X11WindowList().windows()) {
            if (window.windowID == menu)
                return window;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(waitFor([&] { return listed() && !listed()->frame.isEmpty(); }));
    EXPECT_EQ(listed()->frame, QRectF(300, 200, 120, 80));
    EXPECT_EQ(listed()->processID, QCoreApplication::applicationPid());
    for (const quorvel::CaptureOverlayWindowCandidate& candidate :
        quorvel::X11WindowList().windowCandidates())
        EXPECT_NE(candidate.windowID, menu);
    xcb_destroy_window(c, menu);
    xcb_flush(c);
}

// Ombril at a scale of 2: every point is two pixels, and a drag can begin on either.
class CaptureOverlayAtScale2X11 : public CaptureOverlayX11 {
protected:
    void SetUp() override
    {
        ombril.set("QT_SCALE_FACTOR", QStringLiteral("2"));
        CaptureOverlayX11::SetUp();
    }

    void dragOver(QRect pixels)
    {
        xdotool({ QStringLiteral("mousemove"), QString::number(pixels.x()), QString::number(pixels.y()),
            QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
            QString::number(pixels.center().x()), QString::number(pixels.center().y()),
            QStringLiteral("mousemove"), QString::number(pixels.x() + pixels.width()),
            QString::number(pixels.y() + pixels.height()), QStringLiteral("mouseup"), QStringLiteral("1") });
    }
};

TEST_F(CaptureOverlayAtScale2X11, TheCaptureHoldsExactlyThePixelsDrawnFromAnOddOneAndPinsThemOneToOne)
{
    openOverlay();
    dragOver(QRect(301, 201, 400, 301));
    key(QStringLiteral("Return"));
    const QImage copied = copiedImage();
    ASSERT_EQ(copied.size(), QSize(400, 301));
    // Pixel 319 ends a stripe and 320 begins the next.
    EXPECT_EQ(copied.pixelColor(18, 100).name(), PatternWindow::stripe(319).name());
    EXPECT_EQ(copied.pixelColor(19, 100).name(), PatternWindow::stripe(320).name());
    ASSERT_TRUE(waitFor([] { return !overlayShown(); }));

    // The pointer put there before the overlay opens, and not moved since.
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("319"), QStringLiteral("301") });
    openOverlay();
    key(QStringLiteral("c"));
    const QString expected = PatternWindow::stripe(319).name().toUpper();
    EXPECT_TRUE(waitFor([&] { return clipboardAs("UTF8_STRING").trimmed() == expected.toLatin1(); }))
        << clipboardAs("UTF8_STRING").constData() << " " << expected.toStdString();
    ASSERT_TRUE(waitFor([] { return !overlayShown(); }));

    // Pinned (the toolbar's third action), 480 × 320 pixels take 480 × 320 pixels of the screen
    // under the pin's bar of 42 points.
    openOverlay();
    dragOver(QRect(101, 101, 480, 320));
    key(QStringLiteral("3"));
    quint32 pin = 0;
    ASSERT_TRUE(waitFor([&] { return (pin = windowTitled(QStringLiteral("Pinned Screenshot"))) != 0; }))
        << ombril.log().constData();
    EXPECT_TRUE(waitFor([&] { return clientGeometry(pin).size() == QSize(480, 320 + 2 * 42); }))
        << clientGeometry(pin).width() << "x" << clientGeometry(pin).height();
}

TEST_F(CaptureOverlayX11, ADragAndReturnCopiesTheRegionAsFrozen)
{
    openOverlay();
    dragFrom100To400();
    key(QStringLiteral("Return"));
    const QImage copied = copiedImage();
    ASSERT_EQ(copied.size(), QSize(300, 200));
    for (int x = 0; x < 300; x += 13)
        EXPECT_EQ(copied.pixelColor(x, 77).name(), PatternWindow::stripe(100 + x).name()) << x;
    EXPECT_TRUE(waitFor([] { return !overlayShown(); }));
    // The copy's receipt shows, as a failure's would.
    EXPECT_TRUE(waitFor(ombrilWindowShown));
}

TEST_F(CaptureOverlayX11, EscapeLeavesTheClipboardAndGivesTheFocusBack)
{
    openOverlay();
    dragFrom100To400();
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitFor([] { return !overlayShown(); }));
    EXPECT_TRUE(waitFor([this] { return focusedWindow() == window; })) << focusedWindow() << " " << window;
    EXPECT_FALSE(clipboardAs("TARGETS").contains("image/png"));
    // A cancel leaves no receipt.
    EXPECT_TRUE(holdsFor([] { return !ombrilWindowShown(); }, 800));

    // A second capture works: F, Return gives the whole display.
    openOverlay();
    key(QStringLiteral("f Return"));
    EXPECT_EQ(copiedImage().size(), QSize(1280, 800));
}

TEST_F(CaptureOverlayX11, TypedSizesGiveExactPixels)
{
    openOverlay();
    dragFrom100To400();
    // The width field of the size bar, centred over the selection under the top.
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("128"), QStringLiteral("29"),
        QStringLiteral("click"), QStringLiteral("1") });
    key(QStringLiteral("ctrl+a"));
    type(QStringLiteral("640"));
    key(QStringLiteral("Tab"));
    type(QStringLiteral("360"));
    key(QStringLiteral("Return Return"));
    EXPECT_EQ(copiedImage().size(), QSize(640, 360));
}

TEST_F(CaptureOverlayX11, ReturnInASizeFieldAppliesTheSizeAndLeavesTheOverlayOpen)
{
    openOverlay();
    dragFrom100To400();
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("128"), QStringLiteral("29"),
        QStringLiteral("click"), QStringLiteral("1") });
    key(QStringLiteral("ctrl+a"));
    type(QStringLiteral("abc"));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(holdsFor(overlayShown, 600)) << "a bad size finishes nothing";
    key(QStringLiteral("ctrl+a"));
    type(QStringLiteral("640"));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(holdsFor(overlayShown, 600)) << "the new size is shown first";
    EXPECT_FALSE(clipboardAs("TARGETS").contains("image/png"));
    key(QStringLiteral("Return"));
    EXPECT_EQ(copiedImage().size(), QSize(640, 200));
}

TEST_F(CaptureOverlayX11, RFlipsTheRoundedCornersPreferenceAndCCopiesAColour)
{
    openOverlay();
    dragFrom100To400();
    key(QStringLiteral("r Escape"));
    ASSERT_TRUE(waitFor([&] {
        QFile file(ombril.file(QStringLiteral("config/Quorvel/preferences.json")));
        return file.open(QIODevice::ReadOnly)
            && file.readAll().contains("\"QuorvelScreenshotExportRoundedCorners\" : true");
    })) << ombril.log().constData();
    ASSERT_TRUE(waitFor([] { return !overlayShown(); }));

    openOverlay();
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("500"), QStringLiteral("400") });
    key(QStringLiteral("c"));
    const QString expected = PatternWindow::stripe(500).name().toUpper();
    EXPECT_TRUE(waitFor([&] { return clipboardAs("UTF8_STRING").trimmed() == expected.toLatin1(); }))
        << clipboardAs("UTF8_STRING").constData() << " " << expected.toStdString();
}

TEST_F(CaptureOverlayX11, ARectangleDrawnInPlaceIsInTheCopiedImage)
{
    openOverlay();
    dragFrom100To400();
    key(QStringLiteral("a"));
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("150"), QStringLiteral("150"),
        QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"), QStringLiteral("220"),
        QStringLiteral("200"), QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("250"),
        QStringLiteral("mouseup"), QStringLiteral("1") });
    key(QStringLiteral("Escape Return"));
    const QImage copied = copiedImage();
    ASSERT_EQ(copied.size(), QSize(300, 200));
    // The left edge of the rectangle, at 50 in the copy, is in the theme colour.
    const QColor theme = quorvel::AnnotationColors::color(quorvel::AnnotationColor::theme);
    const auto near = [&theme](const QColor& colour) {
        return qAbs(colour.red() - theme.red()) + qAbs(colour.green() - theme.green())
            + qAbs(colour.blue() - theme.blue())
            < 40;
    };
    bool found = false;
    for (int x = 44; x <= 56 && !found; ++x)
        found = near(copied.pixelColor(x, 100));
    EXPECT_TRUE(found) << copied.pixelColor(50, 100).name().toStdString();
    EXPECT_FALSE(near(copied.pixelColor(120, 100)));
}

} // namespace

namespace {

std::optional<quorvel::CaptureOverlayWindowCandidate> offered(quint32 window)
{
    for (const quorvel::CaptureOverlayWindowCandidate& candidate :
        quorvel::X11WindowList().windowCandidates()) {
        if (candidate.windowID == window)
            return candidate;
    }
    return std::nullopt;
}

// The windows offered are those a user sees, as much of each as the screen shows.
TEST(X11WindowListOfWindows, OffersWhatTheScreenShowsOfEachWindowAndNothingUnseen)
{
    const ForeignWindow bordered({ QRect(300, 200, 130, 90), 5, false });
    const ForeignWindow halfOff({ QRect(1130, 700, 300, 200), 0, false });
    const ForeignWindow inputOnly({ QRect(500, 300, 200, 150), 0, true });
    ASSERT_TRUE(waitFor([&] { return offered(bordered.id()) && offered(halfOff.id()); }));
    EXPECT_EQ(offered(bordered.id())->captureRegion, quorvel::ScreenCaptureRegion::make(300, 200, 130, 90));
    EXPECT_EQ(offered(halfOff.id())->captureRegion, quorvel::ScreenCaptureRegion::make(1130, 700, 150, 100));
    EXPECT_FALSE(offered(inputOnly.id()));
}

// The window manager's own menu is drawn unmanaged, without override-redirect, typed as a menu.
TEST(X11WindowListOfWindows, OffersTheWindowManagersOwnMenu)
{
    clickAt(QPoint(640, 400), 3);
    const auto closeMenu = qScopeGuard([] {
        if (!keyboardIsFree())
            key(QStringLiteral("Escape"));
    });
    std::optional<quorvel::CaptureWindowListing::Window> menu;
    ASSERT_TRUE(waitFor([&] {
        for (const quorvel::CaptureWindowListing::Window& window : quorvel::X11WindowList().windows()) {
            if (window.types.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_POPUP_MENU")))
                menu = window;
        }
        return menu.has_value();
    })) << "no root menu listed";
    EXPECT_FALSE(menu->overrideRedirect);
    const std::optional<quorvel::CaptureOverlayWindowCandidate> candidate = offered(menu->windowID);
    ASSERT_TRUE(candidate);
    EXPECT_EQ(candidate->captureRegion->x, 640);
    EXPECT_EQ(candidate->captureRegion->y, 400);
}

QImage screen()
{
    return quorvel::X11DisplayFreezer().captureCurrentDisplays().snapshots.first().image;
}

// Hovered, the window is highlighted: its left edge runs across its frozen picture.
bool highlightedFrom(QPoint edge)
{
    const QImage shown = screen();
    return shown.pixelColor(edge + QPoint(1, 0)) != shown.pixelColor(edge + QPoint(30, 0));
}

TEST_F(CaptureOverlayX11, AWindowHalfOffTheScreenIsCapturedAsTheScreenShowsIt)
{
    const ForeignWindow halfOff({ QRect(1130, 700, 300, 200), 0, false });
    ASSERT_TRUE(waitFor([] { return screen().pixelColor(1200, 750) == QColor(ForeignWindow::fillColour); }));
    openOverlay();
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("1200"), QStringLiteral("750") });
    EXPECT_TRUE(waitFor([] { return highlightedFrom(QPoint(1130, 750)); }));
    screen().save(screenshotPath(QStringLiteral("capture-overlay-window-half-off-screen")));
    xdotool({ QStringLiteral("click"), QStringLiteral("1") });
    key(QStringLiteral("Return"));
    const QImage copied = copiedImage();
    ASSERT_EQ(copied.size(), QSize(150, 100)) << ombril.log().constData();
    EXPECT_EQ(copied.pixelColor(75, 50), QColor(ForeignWindow::fillColour));
}

// The window manager's own menu is offered like any open menu, frozen as it was before it closed
// for the overlay.
TEST_F(CaptureOverlayUnderMenuX11, TheWindowManagersRootMenuIsOfferedAndCaptured)
{
    pattern.hide();
    ASSERT_TRUE(waitFor([] { return windowTitled(QStringLiteral("overlay-test-pattern")) == 0; }));
    clickAt(QPoint(640, 400), 3);
    const auto closeMenu = qScopeGuard([] {
        if (!keyboardIsFree())
            key(QStringLiteral("Escape"));
    });
    ASSERT_TRUE(waitFor([] { return !keyboardIsFree(); })) << "no root menu";
    QSize menuSize;
    ASSERT_TRUE(waitFor([&] {
        for (const quorvel::CaptureWindowListing::Window& window : quorvel::X11WindowList().windows()) {
            if (window.types.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_POPUP_MENU")))
                menuSize = window.frame.size().toSize();
        }
        return !menuSize.isEmpty();
    }));
    ASSERT_NO_FATAL_FAILURE(openOverlay(QStringLiteral("super+c")));
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("660"), QStringLiteral("420") });
    EXPECT_TRUE(waitFor([] { return highlightedFrom(QPoint(640, 415)); }));
    screen().save(screenshotPath(QStringLiteral("capture-overlay-window-manager-menu")));
    xdotool({ QStringLiteral("click"), QStringLiteral("1") });
    key(QStringLiteral("Return"));
    EXPECT_EQ(copiedImage().size(), menuSize) << diagnostics().constData();
}

// A Tk application's menu bar menu holds the keyboard and pointer with a global grab and closes
// at Escape: the capture key over it opens the overlay every time.
TEST_F(CaptureOverlayUnderMenuX11, TheCaptureKeyOverAnOpenTkMenuOpensTheOverlayEveryTime)
{
    QTemporaryDir folder;
    QFile script(folder.filePath(QStringLiteral("menu.tcl")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(R"(wm title . tk-menu-test
wm geometry . 400x300+200+200
menu .m
menu .m.file -tearoff 0
.m add cascade -label File -menu .m.file -underline 0
foreach item {Open Save Close} { .m.file add command -label $item }
. configure -menu .m
update
puts "[winfo rootx .#m] [winfo rooty .#m]"
flush stdout
)");
    script.close();
    QProcess wish;
    wish.start(QStringLiteral("wish"), { script.fileName() });
    ASSERT_TRUE(wish.waitForStarted()) << "wish (Debian's tk) is missing";
    const auto endWish = qScopeGuard([&wish] {
        wish.kill();
        wish.waitForFinished(5000);
    });
    ASSERT_TRUE(waitFor([&] { return wish.canReadLine(); }));
    const QList<QByteArray> origin = wish.readLine().trimmed().split(' ');
    ASSERT_EQ(origin.size(), 2);
    const QPoint file(origin[0].toInt() + 15, origin[1].toInt() + 12);
    ASSERT_TRUE(waitFor([] { return windowTitled(QStringLiteral("tk-menu-test")) != 0; }));
    int opened = 0;
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(waitFor(keyboardIsFree)) << "round " << round << diagnostics().constData();
        clickAt(file, 1);
        ASSERT_TRUE(waitFor([] { return !keyboardIsFree(); })) << "the menu did not open, round " << round;
        key(QStringLiteral("super+c"));
        if (!waitFor(overlayShown)) {
            key(QStringLiteral("Escape")); // the menu, still open
            continue;
        }
        ++opened;
        ASSERT_TRUE(waitFor([] {
            key(QStringLiteral("Escape"));
            return !overlayShown();
        }));
    }
    EXPECT_EQ(opened, 10) << diagnostics().constData();
    // The menu's grab refused the overlay's first try, and the capture log names its holder.
    EXPECT_TRUE(diagnostics().contains("overlay input grab refused: keyboard AlreadyGrabbed"))
        << diagnostics().constData();
    EXPECT_TRUE(diagnostics().contains(" of wish (pid ")) << diagnostics().constData();
}
} // namespace

namespace {

// The program is named as its process is: this test's own, which holds the keyboard here.
QString thisProgram()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

class CaptureUnderAHeldKeyboardX11 : public CaptureOverlayUnderMenuX11,
                                     public ::testing::WithParamInterface<quorvel::ResolvedAppLanguage> {
protected:
    void SetUp() override
    {
        ombril.set("QUORVEL_APP_LANGUAGE",
            GetParam() == quorvel::ResolvedAppLanguage::english ? QStringLiteral("english")
                                                                : QStringLiteral("simplifiedChinese"));
        CaptureOverlayUnderMenuX11::SetUp();
    }
};

// Another program holds the keyboard and is no menu, and a window the manager leaves be that is
// no menu either (a notification) lies on top: the capture key types nothing into the program,
// and the notice says whole that it holds the keyboard, naming it.
TEST_P(CaptureUnderAHeldKeyboardX11, TheCaptureKeyTypesNothingIntoAProgramHoldingTheKeyboard)
{
    KeyboardHoldingProgram program;
    ASSERT_TRUE(program.hold());
    const ForeignWindow notification({ QRect(1000, 40, 260, 80), 0, false });
    key(QStringLiteral("super+c"));
    ASSERT_TRUE(waitFor([this] { return diagnostics().contains("overlay input grab refused for"); }))
        << diagnostics().constData() << ombril.log().constData();
    // A key typed now reaches the program after any the overlay sent.
    key(QStringLiteral("a"));
    ASSERT_TRUE(waitFor([&] { return program.received(XK_a); }));
    EXPECT_FALSE(program.received(XK_Escape));
    const QString told = quorvel::L10n::string(quorvel::L10nKey::captureKeyboardHeldByFormat, GetParam())
                             .replace(QStringLiteral("%@"), thisProgram());
    EXPECT_TRUE(QString::fromUtf8(diagnostics()).contains(QStringLiteral("told: ") + told))
        << diagnostics().constData();
    ASSERT_TRUE(waitFor(ombrilWindowShown)) << "no notice";
    screen().save(screenshotPath(QStringLiteral("capture-keyboard-held-")
        + (GetParam() == quorvel::ResolvedAppLanguage::english ? QStringLiteral("en")
                                                               : QStringLiteral("zh"))));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, CaptureUnderAHeldKeyboardX11,
    ::testing::Values(
        quorvel::ResolvedAppLanguage::english, quorvel::ResolvedAppLanguage::simplifiedChinese));

} // namespace
