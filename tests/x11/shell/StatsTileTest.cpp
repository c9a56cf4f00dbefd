#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"
#include "x11/shell/TrayWindows.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

// The statistics tile on an XEmbed tray (trayer): its icon stands in for ombril's own, and the
// full density's row of metrics shows in a dock window beside it that opens the status menu.
namespace {
using namespace x11kit;
using namespace traywindows;

// The windows the window manager stacks, bottom to top.
QList<quint32> stackingOrder()
{
    const ToolRun root = runTool(
        QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING") });
    QList<quint32> order;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
    for (QRegularExpressionMatchIterator match = id.globalMatch(QString::fromUtf8(root.output));
         match.hasNext();)
        order.append(match.next().captured(0).toUInt(nullptr, 16));
    return order;
}

// Ombril with the tile on for CPU and memory in the full density, beside trayer at the top right.
void startWithTileOnTrayer(OmbrilLauncher& ombril, QProcess& tray)
{
    ombril.writePreferences(R"({"QuorvelStatsMenuBarTile": true, "QuorvelStatsTileDensity": "full",
        "QuorvelStatsMenuBarMetrics": ["cpu", "memory"]})");
    tray.start(QStringLiteral("trayer"),
        { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
            QStringLiteral("--widthtype"), QStringLiteral("request") });
    ASSERT_TRUE(tray.waitForStarted());
    ASSERT_TRUE(ombril.start()) << ombril.log().toStdString();
}

} // namespace

TEST(StatsTile, ReplacesTheTrayIconAndShowsItsMetricsInADockWindow)
{
    OmbrilLauncher ombril;
    QProcess tray;
    ASSERT_NO_FATAL_FAILURE(startWithTileOnTrayer(ombril, tray));

    // One icon of ours in the tray: the tile's, not beside the application's own.
    EXPECT_TRUE(waitFor([] { return trayIconWindows().size() == 1; })) << trayIconWindows().size();
    EXPECT_TRUE(holdsFor([] { return trayIconWindows().size() == 1; }, 500)) << trayIconWindows().size();

    quint32 dock = 0;
    EXPECT_TRUE(waitFor([&] {
        const QList<quint32> found = windows({ QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^ombril-stats-tile$") });
        dock = found.isEmpty() ? 0 : found.constFirst();
        return dock != 0;
    })) << "no dock window was mapped";
    ASSERT_NE(dock, 0u);
    const QString id = QString::number(dock);
    const ToolRun type = runTool(
        QStringLiteral("xprop"), { QStringLiteral("-id"), id, QStringLiteral("_NET_WM_WINDOW_TYPE") });
    EXPECT_TRUE(type.output.contains("_NET_WM_WINDOW_TYPE_DOCK")) << type.output.toStdString();
    // Beside the tile's icon once the tray has embedded it.
    EXPECT_TRUE(waitFor([&] {
        const QStringList icons = trayIconWindows();
        if (icons.size() != 1)
            return false;
        const QRect icon = placeOf(icons.constFirst()).first;
        const QRect place = placeOf(id).first;
        return place.right() < icon.left() && icon.left() - place.right() <= 8 && place.top() < 30;
    })) << "the dock window is not beside the tray icon";
    // It never takes the focus: a click opens the status menu instead.
    const qsizetype before = visibleOmbrilWindows();
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), id, QStringLiteral("4"),
        QStringLiteral("4"), QStringLiteral("click"), QStringLiteral("1") });
    EXPECT_TRUE(waitFor([&] { return visibleOmbrilWindows() > before; })) << "no menu appeared";
    EXPECT_NE(activeWindow(), dock);
    key(QStringLiteral("Escape"));

    ombril.stop();
    tray.terminate();
    tray.waitForFinished(5000);
}

TEST(StatsTile, TheFiguresStayAboveTheTrayAfterATrayClick)
{
    OmbrilLauncher ombril;
    QProcess tray;
    ASSERT_NO_FATAL_FAILURE(startWithTileOnTrayer(ombril, tray));
    ASSERT_TRUE(waitFor([] { return trayIconWindows().size() == 1; }));
    quint32 dock = 0;
    ASSERT_TRUE(waitFor([&] {
        const QList<quint32> found = windows({ QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^ombril-stats-tile$") });
        dock = found.isEmpty() ? 0 : found.constFirst();
        return dock != 0;
    }));
    const QList<quint32> trayers
        = windows({ QStringLiteral("--onlyvisible"), QStringLiteral("--class"), QStringLiteral("trayer") });
    ASSERT_FALSE(trayers.isEmpty());
    const quint32 trayWindow = trayers.constFirst();

    // A click on the tile's icon raises the tray (click-to-raise); the figures come back on top.
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), trayIconWindow(), QStringLiteral("5"),
        QStringLiteral("5"), QStringLiteral("click"), QStringLiteral("1") });
    ASSERT_TRUE(waitFor([&] { return visibleOmbrilWindows() > 0 && stackingOrder().contains(trayWindow); }));
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitFor([&] {
        const QList<quint32> order = stackingOrder();
        return order.indexOf(dock) > order.indexOf(trayWindow);
    })) << "the tray is stacked above the figures";

    ombril.stop();
    tray.terminate();
    tray.waitForFinished(5000);
}
