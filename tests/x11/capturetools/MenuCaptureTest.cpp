#include "platform/x11/X11DisplayFreezer.h"
#include "x11/capturetools/CaptureToolsSupport.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

// An open menu of another application (this test process) in a capture started from a bound
// direct key: the menu holds the keyboard, so ombril sees the key only in the raw events, and
// the overlay shows the displays frozen while the menu was open.
namespace {
using namespace quorvel;
using namespace x11kit;
using capturetools::clipboard;
using capturetools::showing;

const QColor menuColour(200, 40, 160);
const QString standIn = QStringLiteral("Capture stand-in");

// The share of the rectangle's pixels that have the menu's colour.
double menuShare(const QImage& image, const QRect& rect)
{
    int matching = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            matching += image.pixelColor(x, y) == menuColour ? 1 : 0;
    }
    return double(matching) / double(rect.width() * rect.height());
}

QImage screen()
{
    return X11DisplayFreezer().captureCurrentDisplays().snapshots.first().image;
}

// Opens its menu where it is pressed, as a button's menu opens (without its nested event loop).
class MenuHost final : public QWidget {
public:
    explicit MenuHost(QMenu* menu)
        : m_menu(menu)
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { m_menu->popup(event->globalPosition().toPoint()); }

private:
    QMenu* m_menu;
};

class X11MenuCapture : public ::testing::Test {
protected:
    OmbrilLauncher ombril;
    QMenu menu;
    MenuHost host { &menu };
    QRect inner; // inside the menu's border

    // Ombril with a region capture on Super+C, the stand-in overlay and its capture log.
    void SetUp() override
    {
        ombril.acceptSyntheticModifiers();
        ombril.set("QUORVEL_CAPTURE_STANDIN_OVERLAY", QStringLiteral("1"));
        ombril.writeBindings(
            R"([{"directKey": "c", "globalTrigger": true, "id": "region", "kind": "builtInAction",
            "subtitle": "", "target": "captureScreenRegion", "title": "Region", "trigger": ""}])");
        ombril.writePreferences(R"({"QuorvelCaptureDiagnostics": true})");
        ombril.set("QUORVEL_CAPTURE_DIAG_LOG", ombril.file(QStringLiteral("diag.log")));
        ASSERT_TRUE(ombril.start()) << ombril.log().constData();
    }

    QByteArray diagnostics() const
    {
        QFile file(ombril.file(QStringLiteral("diag.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A menu of the active window, open and painted: opened by the program, or by a click on
    // a button (the pre-freeze looks for menus after every click).
    void openMenu(bool byClick = false)
    {
        host.setWindowTitle(QStringLiteral("menu-host"));
        host.setGeometry(100, 100, 500, 400);
        host.show();
        quint32 hostWindow = 0;
        ASSERT_TRUE(waitFor([&] { return (hostWindow = windowTitled(QStringLiteral("menu-host"))) != 0; }));
        ASSERT_TRUE(activate(hostWindow));
        menu.setStyleSheet(QStringLiteral("QMenu { background: rgb(200, 40, 160); border: none; }"));
        for (const char* text : { "Cut", "Copy", "Paste", "Delete" })
            menu.addAction(QString::fromLatin1(text));
        if (byClick)
            clickAt(host.mapToGlobal(QPoint(200, 100)), 1);
        else
            menu.popup(QPoint(300, 200));
        ASSERT_TRUE(waitFor([&] { return menu.isVisible(); }));
        inner = menu.geometry().adjusted(2, 2, -2, -2);
        ASSERT_TRUE(waitFor([&] { return menuShare(screen(), inner) > 0.5; }));
        ASSERT_LT(menuShare(screen(), inner.translated(400, 0)), 0.01);
        ASSERT_TRUE(waitFor([&] { return QApplication::activePopupWidget() == &menu; }));
    }

    // Once the menu has let the keyboard go the overlay takes it; `key` finishes it.
    void finishOverlay(const QString& finishingKey)
    {
        menu.hide();
        ASSERT_TRUE(waitFor([&] {
            key(finishingKey);
            return !showing(standIn);
        })) << ombril.log().constData()
            << diagnostics().constData();
    }

    // Super+C, then Return in the overlay once the menu is closed: the copied PNG.
    void captureWithDirectKey(QByteArray& png)
    {
        key(QStringLiteral("super+c"));
        ASSERT_TRUE(waitFor([] { return showing(standIn); }))
            << ombril.log().constData() << diagnostics().constData();
        finishOverlay(QStringLiteral("Return"));
        // Whatever an earlier test left on the clipboard (a text that xclip serves as any type)
        // is no capture: only an image is.
        ASSERT_TRUE(waitFor([&] {
            png = clipboard("image/png");
            return !QImage::fromData(png, "PNG").isNull();
        })) << png.size()
            << " bytes on the clipboard, beginning " << png.left(16).toHex().constData();
    }
};

TEST_F(X11MenuCapture, AnOpenMenuShowsInTheCaptureOfABoundDirectKey)
{
    openMenu();
    QByteArray png;
    ASSERT_NO_FATAL_FAILURE(captureWithDirectKey(png));
    const QImage copied = QImage::fromData(png, "PNG");
    ASSERT_EQ(copied.size(), QSize(1280, 800));
    EXPECT_GT(menuShare(copied, inner), 0.5);
    EXPECT_LT(menuShare(screen(), inner), 0.01) << "the menu is closed now";
    EXPECT_TRUE(diagnostics().contains("raw key while a menu holds the keyboard: c\n"));
    EXPECT_FALSE(diagnostics().contains("frozenCandidates=nil")) << "the pre-frozen set, not a fresh freeze";
}

TEST_F(X11MenuCapture, AMenuOpenedByAClickIsFrozenBeforeTheModifierIsPressed)
{
    openMenu(true);
    ASSERT_TRUE(waitFor([&] {
        return diagnostics().contains("candidate frozen after a click, transientWindows=1");
    })) << diagnostics().constData();
    QByteArray png;
    ASSERT_NO_FATAL_FAILURE(captureWithDirectKey(png));
    EXPECT_GT(menuShare(QImage::fromData(png, "PNG"), inner), 0.5);
    EXPECT_TRUE(diagnostics().contains("arm OK from cached candidate, transientWindows=1"))
        << diagnostics().constData();
}

TEST_F(X11MenuCapture, ADisplayAttachedAfterTheMenuWasFrozenMakesTheCaptureFreezeAfresh)
{
    openMenu();
    xdotool({ QStringLiteral("keydown"), QStringLiteral("super") });
    ASSERT_TRUE(waitFor([&] { return diagnostics().contains("arm MISS"); })) << diagnostics().constData();
    if (const QByteArray refused = splitIntoTwoMonitors(); !refused.isEmpty()) {
        xdotool({ QStringLiteral("keyup"), QStringLiteral("super") });
        GTEST_SKIP() << "no RandR 1.5 monitors here: " << refused.constData();
    }
    ASSERT_TRUE(waitFor([&] { return diagnostics().contains("displays changed"); }))
        << diagnostics().constData();
    xdotool({ QStringLiteral("key"), QStringLiteral("c") });
    xdotool({ QStringLiteral("keyup"), QStringLiteral("super") });
    // Not cancelled silently: the overlay opens over displays frozen now.
    ASSERT_TRUE(waitFor([] { return showing(standIn); }))
        << ombril.log().constData() << diagnostics().constData();
    EXPECT_TRUE(diagnostics().contains("overlay presenting, frozenCandidates=nil (live enumeration)"))
        << diagnostics().constData();
    finishOverlay(QStringLiteral("Escape"));
    joinTheTwoMonitors();
    EXPECT_TRUE(waitFor([] { return QGuiApplication::screens().size() == 1; }));
}

} // namespace
