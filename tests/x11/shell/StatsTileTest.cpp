#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"
#include "x11/shell/SquaringTray.h"
#include "x11/shell/TrayWindows.h"

#include <QIcon>
#include <QPixmap>
#include <QProcess>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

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

// trayer at the top right, giving each icon the width it asks for.
void startTray(QProcess& tray)
{
    tray.start(QStringLiteral("trayer"),
        { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
            QStringLiteral("--widthtype"), QStringLiteral("request") });
    ASSERT_TRUE(tray.waitForStarted());
}

// Ombril's items in the tray, widest first.
QList<QRect> ombrilTrayItems()
{
    QList<QRect> places;
    for (const QString& icon : trayIconWindows())
        places.append(placeOf(icon).first);
    std::sort(
        places.begin(), places.end(), [](const QRect& a, const QRect& b) { return a.width() > b.width(); });
    return places;
}

bool isWide(const QRect& item)
{
    return item.width() > 2 * item.height();
}

// The width a window asks of its tray (its minimum size hint): 0 without one, and more than any
// tray gives for a window that is gone.
int askedWidth(const QString& window)
{
    static const QRegularExpression minimum(QStringLiteral("minimum size: (\\d+) by (\\d+)"));
    const QString hints = QString::fromUtf8(
        run(QStringLiteral("xprop"), { QStringLiteral("-id"), window, QStringLiteral("WM_NORMAL_HINTS") }));
    if (hints.isEmpty())
        return std::numeric_limits<int>::max();
    return minimum.match(hints).captured(1).toInt();
}

} // namespace

TEST(StatsTile, IsOneWideItemBesideTheDateAndCoversNoOtherApplicationsIcon)
{
    QProcess tray;
    startTray(tray);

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
    EXPECT_TRUE(waitFor([&] {
        const QList<QRect> places = ombrilTrayItems();
        return places.size() == 2 && isWide(places[0]) && places[1].width() <= places[1].height();
    })) << ombrilTrayItems().size()
        << " items, the widest " << ombrilTrayItems().value(0).width() << "×"
        << ombrilTrayItems().value(0).height();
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

TEST(StatsTile, OffersItsWideItemAgainWhenTheTrayRestarts)
{
    QProcess tray;
    startTray(tray);
    ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
    OmbrilLauncher ombril;
    ombril.writePreferences(R"({"QuorvelStatsMenuBarTile": true, "QuorvelStatsTileDensity": "compact",
        "QuorvelStatsMenuBarMetrics": ["cpu", "memory"]})");
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
    auto oneWideItem = [] {
        const QList<QRect> items = ombrilTrayItems();
        return items.size() == 1 && isWide(items[0]);
    };
    ASSERT_TRUE(waitFor(oneWideItem)) << ombrilTrayItems().size();

    // The tray goes: nothing of ours is left on the screen (the item handed back to the root
    // would show as a window of its own).
    tray.terminate();
    ASSERT_TRUE(tray.waitForFinished(5000));
    EXPECT_TRUE(waitFor([] { return ombrilWindowPlaces().isEmpty(); })) << ombrilWindowPlaces().size();

    // A tray starts again: the wide item is offered to it.
    startTray(tray);
    EXPECT_TRUE(waitFor(oneWideItem)) << ombrilTrayItems().size();

    ombril.stop();
    tray.terminate();
    tray.waitForFinished(5000);
}

TEST(StatsTile, IsOneSquareIconOnATrayThatSquaresItsIcons)
{
    SquaringTray tray;
    OmbrilLauncher ombril;
    ombril.writePreferences(R"({"QuorvelStatsMenuBarTile": true, "QuorvelStatsTileDensity": "full",
        "QuorvelStatsMenuBarMetrics": ["cpu", "memory"]})");
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();

    // The wide item, squeezed into a square cell, gives way to the square icon: one item of
    // ours, which asks for no more width than it gets, and no window of ours wider than tall.
    auto oneSquareIcon = [] {
        const QStringList icons = trayIconWindows();
        if (icons.size() != 1)
            return false;
        const QRect place = placeOf(icons[0]).first;
        return place.width() <= place.height() && askedWidth(icons[0]) <= place.width();
    };
    // Ombril's plain icon comes first, then the tile's wide item, then the tile's square icon.
    ASSERT_TRUE(waitFor([&] { return tray.embeddedIcons() == 3; })) << tray.embeddedIcons();
    EXPECT_TRUE(waitFor(oneSquareIcon)) << trayIconWindows().size();
    EXPECT_TRUE(holdsFor(
        [&] {
            const QList<QRect> places = ombrilWindowPlaces();
            return oneSquareIcon() && places.size() == 1 && places[0].width() <= places[0].height();
        },
        1500))
        << ombrilWindowPlaces().size();
    ombril.stop();
}
