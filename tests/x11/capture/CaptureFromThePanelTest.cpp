#include "platform/x11/X11DisplayFreezer.h"
#include "x11/kit/BusyCores.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"
#include "x11/shell/TrayWindows.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>

// A screenshot started from the launcher panel of the real ombril process, on an X11 desktop
// (Xvfb + openbox) whose two processors are kept busy: the frozen picture shows what lay under
// the panel, never the panel.
namespace {
using namespace x11kit;
using quorvel::X11DisplayFreezer;

// The panel's own background colour, which nothing else on this desktop has.
const QColor panelColour(30, 30, 34);

// An xterm of one colour, text and cursor included, over the whole place of the panel.
struct PanelBackdrop {
    QProcess xterm;
    quint32 window = 0;
    PanelBackdrop()
    {
        const QString green = QStringLiteral("rgb:1e/a0/5a");
        xterm.start(QStringLiteral("xterm"),
            { QStringLiteral("-T"), QStringLiteral("solid-backdrop"), QStringLiteral("-bg"), green,
                QStringLiteral("-fg"), green, QStringLiteral("-cr"), green, QStringLiteral("-geometry"),
                QStringLiteral("210x60+0+0"), QStringLiteral("-e"), QStringLiteral("sleep"),
                QStringLiteral("600") });
        waitFor([&] { return (window = windowTitled(QStringLiteral("solid-backdrop"))) != 0; });
    }
    ~PanelBackdrop()
    {
        xterm.kill();
        xterm.waitForFinished(5000);
    }
};

qsizetype panelPixels(const QImage& picture, const QRect& place)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb panel = panelColour.rgb();
    const QRect inside = place.intersected(pixels.rect());
    qsizetype found = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        found += std::count(line + inside.left(), line + inside.right() + 1, panel);
    }
    return found;
}

} // namespace

TEST(CaptureFromThePanel, TheFrozenPictureOfAScreenshotStartedInThePanelHoldsNoPixelOfIt)
{
    BusyCores busy;
    ASSERT_TRUE(busy.loaded());
    PanelBackdrop backdrop;
    ASSERT_NE(backdrop.window, 0u);
    OmbrilLauncher ombril;
    ombril.acceptSyntheticModifiers();
    ombril.writeBindings(R"([{"directKey": "f", "id": "full", "kind": "builtInAction", "subtitle": "",
        "target": "captureFullScreen", "title": "Full", "trigger": ""}])");
    ASSERT_TRUE(ombril.start()) << ombril.log().constData();
    const auto panelWindow = [&] {
        const QList<quint32> found = windows({ QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
            QStringLiteral("--pid"), QString::number(ombril.process().processId()), QStringLiteral("--name"),
            QStringLiteral("^Ombril$") });
        return found.isEmpty() ? 0u : found.first();
    };

    const X11DisplayFreezer screen;
    // Each try takes some seconds on the loaded processors; one in three showed the panel before.
    constexpr int trials = 4;
    for (int trial = 1; trial <= trials; ++trial) {
        SCOPED_TRACE(trial);
        ASSERT_TRUE(activate(backdrop.window));
        runTool(QStringLiteral("xclip"), { QStringLiteral("-selection"), QStringLiteral("clipboard") }, "-");
        key(QStringLiteral("Super_L"));
        quint32 panel = 0;
        ASSERT_TRUE(waitFor([&] { return (panel = panelWindow()) != 0 && activeWindow() == panel; }))
            << ombril.log().constData();
        const QRect place = traywindows::placeOf(QString::number(panel)).first;
        // Drawn on the screen before its key is pressed.
        ASSERT_TRUE(waitFor([&] {
            return panelPixels(screen.captureCurrentDisplays().snapshots.first().image, place)
                > place.width() * place.height() / 4;
        }));

        key(QStringLiteral("f"));
        QImage frozen;
        ASSERT_TRUE(waitFor([&] {
            if (!clipboardAs("TARGETS").contains("image/png"))
                return false;
            frozen = QImage::fromData(clipboardAs("image/png"), "PNG");
            return !frozen.isNull();
        })) << ombril.log().constData();
        ASSERT_EQ(frozen.size(), QSize(1280, 800));
        EXPECT_EQ(panelPixels(frozen, place), 0) << "the panel stood at " << place.x() << "," << place.y();
        ASSERT_TRUE(waitFor([&] { return panelWindow() == 0; }));
    }
}
