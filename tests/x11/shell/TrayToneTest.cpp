#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"
#include "x11/shell/TrayWindows.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

// The tray icon on a light and on a dark tray (trayer tinted white or near black).
namespace {
using namespace x11kit;
using namespace traywindows;

QRect geometryOf(const QString& window)
{
    const QString info
        = QString::fromUtf8(traywindows::run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), window }));
    const auto number = [&](const char* label) {
        const QRegularExpression pattern(QString::fromLatin1(label) + QStringLiteral(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    return QRect(
        number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
}

double lightness(const QImage& image, const QRect& area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            sum += image.pixelColor(x, y).lightnessF();
    }
    return sum / (area.width() * area.height());
}

} // namespace

TEST(TrayTone, TheWedgeStandsOutOnALightAndOnADarkTray)
{
    for (const char* tint : { "0xffffff", "0x1e1e22" }) {
        QProcess tray;
        tray.start(QStringLiteral("trayer"),
            { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                QStringLiteral("--transparent"), QStringLiteral("true"), QStringLiteral("--alpha"),
                QStringLiteral("0"), QStringLiteral("--tint"), QString::fromLatin1(tint) });
        ASSERT_TRUE(tray.waitForStarted());
        OmbrilLauncher ombril;
        ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
        QString icon;
        ASSERT_TRUE(waitFor([&] { return !(icon = trayIconWindow()).isEmpty(); }))
            << "the tray icon was not embedded";
        const QRect place = geometryOf(icon);
        // The wedge's middle against the tray around it: the two must differ clearly, once the
        // application has seen its tray.
        double wedge = 0;
        double backdrop = 0;
        EXPECT_TRUE(waitFor([&] {
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            // The icon's top corner: the tray shows through where the drawing leaves it empty.
            backdrop = lightness(shot, QRect(place.left() + 1, place.top() + 1, 2, 2));
            wedge
                = lightness(shot, QRect(place.center().x() - 1, place.top() + place.height() * 2 / 5, 3, 2));
            if (qEnvironmentVariableIsSet("QUORVEL_TRAY_SHOT"))
                shot.copy(place.adjusted(-40, 0, 40, 8))
                    .scaled(place.width() * 6 + 480, place.height() * 6 + 48)
                    .save(QStringLiteral("/tmp/ombril-tray-%1.png").arg(QLatin1String(tint)));
            return std::abs(wedge - backdrop) > 0.4;
        })) << tint
            << ": wedge " << wedge << ", tray " << backdrop;
        ombril.process().terminate();
        EXPECT_EQ(ombril.exitCode(), 0);
        tray.terminate();
        tray.waitForFinished();
    }
}
