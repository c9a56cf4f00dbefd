#include "app/shell/StatsTrayTile.h"

#include "core/l10n/L10n.h"
#include "support/EventWait.h"
#include "support/ScreenshotPath.h"

#include <QMenu>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// A tray item whose tray answers as the test says.
class ScriptedWideTrayItem final : public WideTrayItem {
public:
    State current = State::docking;
    int trayHeight = 24;
    QImage image;

    State state() const override { return current; }
    void setImage(const QImage& picture) override { image = picture; }
    int height() const override { return current == State::shown ? trayHeight : 0; }
    void become(State state)
    {
        current = state;
        emit stateChanged(state);
    }
};

// The tile over a scripted item, driven by its presenter as the status wiring drives it.
struct WideTile {
    TrayBackdrop backdrop;
    ScriptedWideTrayItem* item = nullptr;
    std::unique_ptr<StatsTrayTile> tile;
    StatsTilePresenter presenter;
    QMenu menu;

    WideTile()
    {
        auto scripted = std::make_unique<ScriptedWideTrayItem>();
        item = scripted.get();
        tile = std::make_unique<StatsTrayTile>(backdrop, std::move(scripted));
        tile->setMenu(&menu);
        menu.addAction(QStringLiteral("Open Panel"));
        QObject::connect(tile.get(), &StatsTrayTile::surfaceChanged, tile.get(),
            [this] { presenter.renderCurrentPresentation(); });
        QObject::connect(tile.get(), &StatsTrayTile::appearanceChanged, tile.get(),
            [this] { presenter.renderIfPaletteChanged(); });
        presenter.latestMetrics
            = { StatsMetric::cpu, StatsMetric::memory, StatsMetric::network, StatsMetric::codex };
        SystemStatsSnapshot snapshot;
        snapshot.cpu = 0.42;
        snapshot.memory = 0.63;
        snapshot.downBytesPerSecond = 120'000;
        snapshot.upBytesPerSecond = 8'000;
        snapshot.codexWeekPercent = 0.58;
        presenter.latestSnapshot = snapshot;
        presenter.show(tile->surface());
    }
    ~WideTile()
    {
        presenter.hide();
        L10n::setCurrent(ResolvedAppLanguage::english);
    }
};

// Whether the picture has strokes darker than mid grey.
bool hasDarkInk(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.alpha() > 200 && pixel.lightness() < 100)
                return true;
        }
    }
    return false;
}

} // namespace

TEST(StatsTrayTileWideItem, ShowsTheFiguresInOneWideItemAndFallsBackToTheSquareIconWithTheQuota)
{
    WideTile f;
    // Offered to the tray: no square icon beside it, the figures in a picture wider than tall.
    EXPECT_FALSE(f.tile->trayIcon().isVisible());
    EXPECT_GT(f.item->image.width(), 3 * f.item->image.height());
    EXPECT_FALSE(f.tile->trayIcon().toolTip().contains(QStringLiteral("Codex"))) << "the item shows it";

    // The tray gives it its height: drawn again at that height.
    f.item->become(WideTrayItem::State::shown);
    EXPECT_EQ(f.item->image.height(), f.item->trayHeight);
    EXPECT_FALSE(f.tile->trayIcon().isVisible());
    const int fullWidth = f.item->image.width();
    f.item->image.save(screenshotPath(QStringLiteral("stats-tile-wide-full")));
    f.presenter.latestDensity = StatsTileDensity::compact;
    f.presenter.renderCurrentPresentation();
    EXPECT_LT(f.item->image.width(), fullWidth);
    EXPECT_GT(f.item->image.width(), f.item->image.height());
    f.item->image.save(screenshotPath(QStringLiteral("stats-tile-wide-compact")));

    // Over a light tray background it reports, the figures turn dark.
    QImage lightTray(40, 24, QImage::Format_RGB32);
    lightTray.fill(QColor(220, 218, 213));
    emit f.item->backgroundSeen(lightTray);
    EXPECT_TRUE(processEventsUntil([&] { return hasDarkInk(f.item->image); }, 2000));

    // A click anywhere on it opens the status menu.
    emit f.item->clicked(QPoint(40, 10));
    EXPECT_TRUE(f.menu.isVisible());
    f.menu.hide();

    // The tray squared it: the square icon comes with the last figures in its tooltip, the quota
    // among them, in either language.
    f.item->become(WideTrayItem::State::unavailable);
    EXPECT_TRUE(f.tile->trayIcon().isVisible());
    EXPECT_FALSE(f.tile->trayIcon().icon().isNull());
    EXPECT_TRUE(f.tile->trayIcon().toolTip().endsWith(QStringLiteral(" · Codex quota 58%")))
        << f.tile->trayIcon().toolTip().toStdString();
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    f.presenter.renderCurrentPresentation();
    EXPECT_TRUE(f.tile->trayIcon().toolTip().endsWith(QStringLiteral(" · Codex 额度 58%")))
        << f.tile->trayIcon().toolTip().toStdString();
}
