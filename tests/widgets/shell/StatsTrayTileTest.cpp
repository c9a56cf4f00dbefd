/*
 * Runs the statistics tile inside a launched delegate, feeding it samples by hand in place of the
 * sampler. A sample goes through the stats service to the status wiring and from there to the
 * tile's icon, its tooltip and the detail line in the menu. The tests follow that path and count
 * drawings. They also check that the plain status icon gives way to the tile and comes back when
 * the tile goes.
 */
#include "app/shell/StatsTrayTile.h"
#include "widgets/shell/LaunchedDelegate.h"

#include "app/environment/AppEnvironment.h"
#include "app/shell/StatusMenu.h"
#include "app/shell/StatusTrayIcon.h"
#include "app/status/StatusWiring.h"
#include "core/actions/FeatureModuleID.h"
#include "core/quota/QuotaMonitorService.h"
#include "core/settings/SettingsModel.h"
#include "core/status/SystemStatsService.h"
#include "support/ScreenshotPath.h"

#include <QMenu>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Only the CPU share varies between samples; the other values are fixed, so a redraw can be put
// down to the CPU figure alone.
SystemStatsSnapshot sampleWithCpu(double cpu)
{
    SystemStatsSnapshot snapshot;
    snapshot.cpu = cpu;
    snapshot.memory = 0.63;
    snapshot.disk = 0.48;
    snapshot.downBytesPerSecond = 120'000;
    snapshot.upBytesPerSecond = 8'000;
    return snapshot;
}

// A launched delegate with the tile switched on for CPU and memory, in the full density.
struct TileOnTray {
    // Must stay the first member: the two references below are initialised from it.
    LaunchedDelegate launched;
    SettingsModel& settings = launched.delegate->settings();
    StatusWiring& status = launched.delegate->environment()->status();

    TileOnTray()
    {
        // The metrics and the density are set before the tile is switched on, so it starts with
        // them.
        settings.setStatsMenuBarMetrics({ QStringLiteral("cpu"), QStringLiteral("memory") });
        settings.setStatsTileDensity(StatsTileDensity::full);
        settings.setStatsMenuBarTile(true);
    }
    // As the sampler hands a sample over on the main thread.
    void deliver(const SystemStatsSnapshot& snapshot) { status.systemStats().onSnapshot(snapshot); }
    // Asked anew at each call, since the tile is created and removed with its settings and is null
    // while off.
    StatsTrayTile* tile() const { return launched.delegate->statsTile(); }
};

} // namespace

TEST(StatsTrayTile, StandsInForTheStatusIconWithTheDetailLineAndTheResourceItem)
{
    TileOnTray f;
    ASSERT_NE(f.tile(), nullptr);
    EXPECT_FALSE(f.launched.delegate->statusTrayIcon()->isVisible());
    EXPECT_TRUE(f.tile()->trayIcon().isVisible());
    // Only the metrics chosen for the tile are sampled, not everything the service can measure.
    EXPECT_EQ(f.status.systemStats().activeScope(),
        SystemStatsSamplingScope::selected({ StatsMetric::cpu, StatsMetric::memory }));
    // Offscreen no chord registers: that failure, when shown, leads the tooltip.
    EXPECT_TRUE(f.tile()->trayIcon().toolTip().endsWith(QStringLiteral("…")));

    f.deliver(sampleWithCpu(0.42));
    // The share 0.42 is shown as 42%.
    const QString detail = f.status.tile().detailLine();
    EXPECT_TRUE(detail.contains(QStringLiteral("42%"))) << detail.toStdString();
    EXPECT_TRUE(f.tile()->trayIcon().toolTip().endsWith(detail));
    // Offscreen no chord registers: that failure's line, when shown, comes first.
    QStringList titles = f.launched.titles();
    // Takes the failure line out, so the positions compared below are the same with and without
    // it.
    if (const std::optional<QString> failure = f.tile()->failure())
        titles.removeAll(*failure);
    EXPECT_EQ(titles.mid(0, 3),
        (QStringList { detail, QStringLiteral("Resource Management…"), QStringLiteral("Open Panel") }));
    // The detail line only informs and cannot be chosen.
    EXPECT_FALSE(f.launched.item(detail)->isEnabled());
}

TEST(StatsTrayTile, DrawsOnlyWhenWhatItShowsChanges)
{
    TileOnTray f;
    f.deliver(sampleWithCpu(0.421));
    // The count so far depends on the start-up, so the checks compare against it and not against a
    // fixed number.
    const int drawn = f.tile()->drawings();
    f.deliver(sampleWithCpu(0.424)); // reads 42% again
    EXPECT_EQ(f.tile()->drawings(), drawn);
    // 55% differs from the 42% on show, so exactly one more drawing is due.
    f.deliver(sampleWithCpu(0.55));
    EXPECT_EQ(f.tile()->drawings(), drawn + 1);

    // The minimal density: the values no longer draw.
    f.settings.setStatsTileDensity(StatsTileDensity::minimal);
    // Counted after the density change, which may itself draw.
    const int minimalDrawn = f.tile()->drawings();
    f.deliver(sampleWithCpu(0.91));
    EXPECT_EQ(f.tile()->drawings(), minimalDrawn);
    EXPECT_FALSE(f.tile()->trayIcon().icon().isNull());
}

TEST(StatsTrayTile, ARecordingShowsItsTimeAsTheIconInEveryDensity)
{
    TileOnTray f;
    f.deliver(sampleWithCpu(0.42));
    // The cache key identifies the icon's content as set, so a different key means the icon was
    // replaced, without comparing pixels.
    const qint64 gauge = f.tile()->trayIcon().icon().cacheKey();
    const RecordingOverlay overlay { QStringLiteral("0:05"), false };
    f.status.setTileRecordingOverlay(overlay);
    EXPECT_NE(f.tile()->trayIcon().icon().cacheKey(), gauge);

    f.settings.setStatsTileDensity(StatsTileDensity::minimal);
    // Taken with the recording still on and after the density change, so the difference below is
    // due to the recording's end alone.
    const qint64 recordingIcon = f.tile()->trayIcon().icon().cacheKey();
    f.status.setTileRecordingOverlay(std::nullopt);
    EXPECT_NE(f.tile()->trayIcon().icon().cacheKey(), recordingIcon) << "the gauge came back";
    // The same time again draws nothing new.
    const int drawn = f.tile()->drawings();
    // Clearing an overlay that is already gone counts as no change.
    f.status.setTileRecordingOverlay(std::nullopt);
    EXPECT_EQ(f.tile()->drawings(), drawn);
}

TEST(StatsTrayTile, ShowsTheCodingAgentsWeekWhileItsMetricIsChosen)
{
    TileOnTray f;
    f.settings.setFeatureModuleState(FeatureModuleState()); // the quota module on as well
    f.settings.setStatsMenuBarMetrics({ QStringLiteral("cpu"), QStringLiteral("codex") });
    QuotaSignal reading;
    reading.provider = QuotaProvider::codexCLI;
    reading.weeklyUsedPercent = 42;
    // The reading has to arrive before the sample: the delivery on the next line is what brings
    // the figure into the tile's snapshot.
    f.status.quotaMonitor().onSignalsChanged({ reading });
    f.deliver(sampleWithCpu(0.42));
    ASSERT_TRUE(f.status.tile().latestSnapshot);
    // The reading gives the percentage used and the snapshot holds the share left: 42 used leaves
    // 58, or 0.58. An absent figure becomes -1 and fails the check clearly.
    EXPECT_NEAR(f.status.tile().latestSnapshot->codexWeekPercent.value_or(-1), 0.58, 1e-9);
    // The square icon shows no figures: the detail line carries the week, in the menu as well.
    const QString detail = f.status.tile().detailLine();
    EXPECT_TRUE(detail.endsWith(QStringLiteral(" · Codex quota 58%"))) << detail.toStdString();
    EXPECT_TRUE(f.launched.titles().contains(detail));

    // Without the metric the figure is forgotten at the next sample.
    f.settings.setStatsMenuBarMetrics({ QStringLiteral("cpu") });
    f.deliver(sampleWithCpu(0.42));
    f.deliver(sampleWithCpu(0.42));
    EXPECT_FALSE(f.status.tile().latestSnapshot->codexWeekPercent);
}

TEST(StatsTrayTile, GoesWithItsSettingOrTheHardwareModuleAndGivesTheIconBack)
{
    for (const bool byModule : { false, true }) {
        TileOnTray f;
        f.deliver(sampleWithCpu(0.42));
        // The tile can go in two ways, by its module being switched off or by its own setting, and
        // both have to end in the same state.
        if (byModule)
            f.settings.setFeatureModuleState(FeatureModuleState({ FeatureModuleID::hardwareMonitor }));
        else
            f.settings.setStatsMenuBarTile(false);
        EXPECT_EQ(f.tile(), nullptr) << byModule;
        EXPECT_TRUE(f.launched.delegate->statusTrayIcon()->isVisible()) << byModule;
        // With the tile gone its detail line and resource item leave the menu too, so "Open Panel"
        // is first again. value(0) gives an empty string for an empty list instead of failing on
        // the index.
        EXPECT_EQ(f.launched.titles().value(0), QStringLiteral("Open Panel")) << byModule;
        // Nobody is left to show the samples, so the sampling stops as well.
        EXPECT_FALSE(f.status.systemStats().isRunning()) << byModule;
    }
}

TEST(StatsTrayTile, RendersTheIconAndTheMenuInBothLanguages)
{
    for (const auto& [language, code] :
        { std::pair { AppLanguage::english, "en" }, std::pair { AppLanguage::simplifiedChinese, "zh" } }) {
        TileOnTray f;
        f.settings.setAppLanguage(language);
        // All four metrics at once, the widest content these tests ask of the tile.
        f.settings.setStatsMenuBarMetrics({ QStringLiteral("cpu"), QStringLiteral("memory"),
            QStringLiteral("disk"), QStringLiteral("network") });
        f.deliver(sampleWithCpu(0.42));
        // The size is an upper bound: QIcon may return a smaller pixmap, so the shape is checked
        // on what was really delivered.
        const QImage icon = f.tile()->trayIcon().icon().pixmap(QSize(44, 44)).toImage();
        EXPECT_LE(icon.width(), icon.height()) << "no wider than tall: a square tray cell holds it whole";
        icon.save(screenshotPath(QStringLiteral("stats-tile-icon-%1").arg(code)));
        // The menu, which carries the detail line in the language.
        QMenu* menu = f.launched.delegate->statusMenu()->menu();
        EXPECT_TRUE(f.launched.titles().contains(f.status.tile().detailLine()));
        // The menu has not been popped up, so it is given its proper size before the picture is
        // taken.
        menu->adjustSize();
        menu->grab().save(screenshotPath(QStringLiteral("stats-tile-menu-%1").arg(code)));
    }
}

// Offscreen no chord can be registered: the failure the plain icon would show with its tint.
TEST(StatsTrayTile, CarriesTheStatusIconsFailureInItsTintTooltipAndMenu)
{
    TileOnTray f;
    ASSERT_NE(f.tile(), nullptr);
    // The plain icon is hidden behind the tile but still keeps its presentation, which is where
    // the expected failure text comes from.
    const StatusItemPresentation& look = f.launched.delegate->statusTrayIcon()->presentation();
    // Without a failure there would be no tint to look for, so the test stops here if the icon
    // reports none.
    ASSERT_TRUE(look.attentionTint);
    EXPECT_EQ(f.tile()->failure(), std::optional<QString>(look.tooltip));
    EXPECT_TRUE(f.tile()->trayIcon().toolTip().startsWith(look.tooltip))
        << f.tile()->trayIcon().toolTip().toStdString();
    const QImage icon = f.tile()->trayIcon().icon().pixmap(22, 22).toImage();
    bool tinted = false;
    // Both loops end at the first matching pixel; one is enough to show the tint.
    for (int y = 0; y < icon.height() && !tinted; ++y) {
        for (int x = 0; x < icon.width() && !tinted; ++x) {
            const QColor pixel = icon.pixelColor(x, y);
            // Scaled to the tray's size, a thin stroke keeps the colour but not always full alpha.
            const QColor tint = StatusTrayIcon::attentionColour;
            // A pixel counts when it is more than half opaque and each colour channel is less than
            // 8 away from the tint, which leaves room for rounding when the icon is scaled.
            tinted = pixel.alpha() > 128 && std::abs(pixel.red() - tint.red()) < 8
                && std::abs(pixel.green() - tint.green()) < 8 && std::abs(pixel.blue() - tint.blue()) < 8;
        }
    }
    EXPECT_TRUE(tinted);
    QAction* line = f.launched.delegate->statusMenu()->failureAction();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    // The menu carries the same text as the tooltip of the hidden icon, so the failure reads alike
    // in all places.
    EXPECT_EQ(line->iconText(), look.tooltip);
}
