#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"
#include "x11/shell/TrayWindows.h"

#include <QIcon>
#include <QPixmap>
#include <QProcess>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

#include <algorithm>

// The statistics tile on an XEmbed tray that gives an icon the width it asks for (trayer with
// `--widthtype request`): one item of ours as wide as its figures in place of the plain status
// icon, beside the date icon, and nothing of ours over another application's icon.
namespace {
using namespace x11kit;
using namespace traywindows;

// Every visible window of ombril, where it is on screen.
QList<QRect> ombrilWindowPlaces()
{
    QList<QRect> places;
    for (const quint32 window :
        windows({ QStringLiteral("--onlyvisible"), QStringLiteral("--class"), QStringLiteral("ombril") }))
        places.append(placeOf(QString::number(window)).first);
    return places;
}

} // namespace

TEST(StatsTile, IsOneWideItemBesideTheDateAndCoversNoOtherApplicationsIcon)
{
    QProcess tray;
    tray.start(QStringLiteral("trayer"),
        { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
            QStringLiteral("--widthtype"), QStringLiteral("request") });
    ASSERT_TRUE(tray.waitForStarted());

    // Another application's icon, in the tray before ombril's.
    QPixmap picture(22, 22);
    picture.fill(Qt::darkGreen);
    QSystemTrayIcon other { QIcon(picture) };
    ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
    other.show();
    ASSERT_TRUE(waitFor([&] { return !other.geometry().isEmpty() && other.geometry().top() < 30; }))
        << "the other application's icon was not embedded";

    OmbrilLauncher ombril;
    ombril.writePreferences(R"({"QuorvelStatsMenuBarTile": true, "QuorvelStatsTileDensity": "full",
        "QuorvelStatsMenuBarMetrics": ["cpu", "memory"], "QuorvelShowMenuBarDate": true})");
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();

    // The tile's item and the date's, both in the tray: the plain status icon stands aside. The
    // tile is one item as wide as two figures with their labels; the date keeps its square cell.
    auto shapes = [] {
        QList<QRect> places;
        for (const QString& icon : trayIconWindows())
            places.append(placeOf(icon).first);
        std::sort(places.begin(), places.end(),
            [](const QRect& a, const QRect& b) { return a.width() > b.width(); });
        return places;
    };
    EXPECT_TRUE(waitFor([&] {
        const QList<QRect> places = shapes();
        return places.size() == 2 && places[0].width() > 2 * places[0].height()
            && places[1].width() <= places[1].height();
    })) << shapes().size()
        << " items, the widest " << shapes().value(0).width() << "×" << shapes().value(0).height();
    // Samples arrive every second: long enough for figures to be drawn again, none of ours lands
    // on the other icon, and the only windows of ours on screen are the two items.
    EXPECT_TRUE(holdsFor(
        [&] {
            const QRect covered = other.geometry();
            const QList<QRect> places = ombrilWindowPlaces();
            return places.size() == 2 && std::none_of(places.begin(), places.end(), [&](const QRect& place) {
                return place.intersects(covered);
            });
        },
        2500))
        << ombrilWindowPlaces().size();

    ombril.stop();
    tray.terminate();
    tray.waitForFinished(5000);
}
