#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"
#include "x11/shell/TrayWindows.h"

#include <QElapsedTimer>
#include <QFile>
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

// The context switches of a process's main thread so far.
long mainThreadSwitches(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    long switches = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.contains("ctxt_switches:"))
            switches += line.split(':').last().trimmed().toLong();
    }
    return switches;
}

QProcess* startTray(QProcess& tray, const char* tint)
{
    tray.start(QStringLiteral("trayer"),
        { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
            QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--transparent"),
            QStringLiteral("true"), QStringLiteral("--alpha"), QStringLiteral("0"), QStringLiteral("--tint"),
            QString::fromLatin1(tint) });
    return tray.waitForStarted() ? &tray : nullptr;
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
    // A tray that comes after the application is followed as well as one that was there.
    const struct {
        const char* tint;
        bool trayFirst;
    } cases[] = { { "0xffffff", true }, { "0x1e1e22", true }, { "0xffffff", false } };
    for (const auto& [tint, trayFirst] : cases) {
        SCOPED_TRACE(trayFirst ? "tray first" : "tray after the application");
        QProcess tray;
        OmbrilLauncher ombril;
        if (trayFirst) {
            ASSERT_TRUE(startTray(tray, tint));
        }
        ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
        if (!trayFirst) {
            ASSERT_TRUE(startTray(tray, tint));
        }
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

// The backdrop is looked at when the icon's window changes, never on a clock: once the icon sits
// in its tray, an idle application's main thread sleeps.
TEST(TrayTone, AnIdleApplicationOnATrayDoesNotWakeUp)
{
    QProcess tray;
    ASSERT_TRUE(startTray(tray, "0xffffff"));
    OmbrilLauncher ombril;
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    ASSERT_TRUE(waitFor([&] { return !trayIconWindow().isEmpty(); })) << "the tray icon was not embedded";
    const qint64 pid = ombril.process().processId();
    // Settled: a whole second without a switch of its main thread.
    long settled = mainThreadSwitches(pid);
    QElapsedTimer quiet;
    quiet.start();
    ASSERT_TRUE(waitFor(
        [&] {
            const long now = mainThreadSwitches(pid);
            if (now != settled) {
                settled = now;
                quiet.restart();
            }
            return quiet.elapsed() > 1000;
        },
        15000));
    // Longer than any look-again period the application ever had; the absence is the point.
    (void)waitFor([] { return false; }, 4000);
    EXPECT_LE(mainThreadSwitches(pid) - settled, 1);
    ombril.process().terminate();
    EXPECT_EQ(ombril.exitCode(), 0);
    tray.terminate();
    tray.waitForFinished();
}
