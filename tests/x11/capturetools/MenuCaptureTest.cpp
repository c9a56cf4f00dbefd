#include "platform/x11/X11DisplayFreezer.h"
#include "x11/capturetools/CaptureToolsSupport.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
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

} // namespace

TEST(X11MenuCapture, AnOpenMenuShowsInTheCaptureOfABoundDirectKey)
{
    OmbrilLauncher ombril;
    ombril.acceptSyntheticModifiers();
    ombril.set("QUORVEL_CAPTURE_STANDIN_OVERLAY", QStringLiteral("1"));
    ombril.writeBindings(
        R"([{"directKey": "c", "globalTrigger": true, "id": "region", "kind": "builtInAction",
        "subtitle": "", "target": "captureScreenRegion", "title": "Region", "trigger": ""}])");
    // The capture log tells how far the key got.
    ombril.writePreferences(R"({"QuorvelCaptureDiagnostics": true})");
    ombril.set("QUORVEL_CAPTURE_DIAG_LOG", ombril.file(QStringLiteral("diag.log")));
    const auto diagnostics = [&ombril] {
        QFile file(ombril.file(QStringLiteral("diag.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_TRUE(ombril.start()) << ombril.log().constData();

    QWidget host;
    host.setWindowTitle(QStringLiteral("menu-host"));
    host.setGeometry(100, 100, 500, 400);
    host.show();
    quint32 hostWindow = 0;
    ASSERT_TRUE(waitFor([&] { return (hostWindow = windowTitled(QStringLiteral("menu-host"))) != 0; }));
    ASSERT_TRUE(activate(hostWindow));
    QMenu menu;
    menu.setStyleSheet(QStringLiteral("QMenu { background: rgb(200, 40, 160); border: none; }"));
    for (const char* text : { "Cut", "Copy", "Paste", "Delete" })
        menu.addAction(QString::fromLatin1(text));
    menu.popup(QPoint(300, 200));
    const QRect inner = menu.geometry().adjusted(2, 2, -2, -2);
    ASSERT_TRUE(waitFor([&] { return menuShare(screen(), inner) > 0.5; }));
    ASSERT_LT(menuShare(screen(), inner.translated(400, 0)), 0.01);
    ASSERT_TRUE(waitFor([&] { return QApplication::activePopupWidget() == &menu; }));

    key(QStringLiteral("super+c"));
    ASSERT_TRUE(waitFor([] { return showing(QStringLiteral("Capture stand-in")); }))
        << ombril.log().constData() << diagnostics().constData();
    menu.hide();

    // Once the menu has let the keyboard go the overlay takes it, and Return copies the display.
    QByteArray png;
    ASSERT_TRUE(waitFor([&] {
        key(QStringLiteral("Return"));
        png = clipboard("image/png");
        return !png.isEmpty();
    })) << ombril.log().constData()
        << diagnostics().constData();
    const QImage copied = QImage::fromData(png, "PNG");
    ASSERT_EQ(copied.size(), QSize(1280, 800));
    EXPECT_GT(menuShare(copied, inner), 0.5);
    EXPECT_LT(menuShare(screen(), inner), 0.01) << "the menu is closed now";
    EXPECT_TRUE(diagnostics().contains("raw key while a menu holds the keyboard: c\n"));
    EXPECT_FALSE(diagnostics().contains("frozenCandidates=nil")) << "the pre-frozen set, not a fresh freeze";
}
