/*
 * Draws the bottom band of the panel from made-up figures and saves pictures of it as PNG files,
 * once in English and once in Simplified Chinese. PanelBottomBand places the real status bar and
 * footer on a background; render() fills them, grabs the live state with two enlarged details,
 * then empties the same widgets and grabs the waiting state. The language is global, so it is set
 * before the widgets are built and put back to English at the end. The test fails only when a
 * picture cannot be saved; how it looks is for a person to judge.
 */
#include "app/panel/NetworkWaveformView.h"
#include "app/panel/PanelDataFooterView.h"
#include "app/panel/PanelSolidBackgroundView.h"
#include "app/panel/PanelStatusBar.h"
#include "app/panel/PanelToolbarButton.h"
#include "app/panel/PanelToolbarHoverTipView.h"
#include "core/l10n/L10n.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// The bottom band of the panel as the window lays it out: the status line with its toolbar
// above the footer, 24 points in from the sides, the footer 10 above the bottom.
struct PanelBottomBand {
    // Must stay the first member: the other two take it as their parent while they are being
    // initialised, and it deletes them.
    PanelSolidBackgroundView background;
    PanelStatusBar* bar = new PanelStatusBar(&background);
    PanelDataFooterView* footer = new PanelDataFooterView(&background);

    PanelBottomBand()
    {
        background.resize(720, 150);
        footer->setGeometry(24, 150 - 10 - 48, 672, 48);
        // The top comes to 45 and the bottom to 67, which leaves 25 (6 + 14 + 5) above the
        // footer's top at 92.
        bar->setGeometry(24, 150 - 10 - 48 - 6 - 14 - 5 - 22, 672, 22);
        footer->waveform()->reduceMotionOverride = true;
        background.show();
        // Delivers the events queued by showing the band before any data arrives.
        QCoreApplication::processEvents();
    }
};

// Only the network figures depend on the second. Download jumps to 3200 KiB/s at every fifth
// second and upload to 900 KiB/s at every sixth; second 3 gives 130 KiB/s down and 14 KiB/s up.
SystemStatsSnapshot sample(int second)
{
    SystemStatsSnapshot snapshot;
    snapshot.cpu = 0.42;
    snapshot.memory = 0.63;
    snapshot.gpu = 0.07;
    snapshot.disk = 0.71;
    snapshot.battery = 0.15;
    snapshot.batteryCharging = false;
    snapshot.downBytesPerSecond = 1024.0 * (second % 5 == 0 ? 3200 : 40 + 30 * (second % 7));
    snapshot.upBytesPerSecond = 1024.0 * (second % 6 == 0 ? 900 : 5 + 3 * (second % 4));
    return snapshot;
}

QString outputPath(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

void render(ResolvedAppLanguage language, const QString& suffix)
{
    L10n::setCurrent(language);
    PanelBottomBand band;
    band.bar->refreshLocalizedChrome();
    band.footer->refreshLocalizedChrome();
    band.bar->setStatus(L10n::tr(L10nKey::panelHint), false);
    band.bar->setExpiryAttentionSummary(ExpiryAttentionSummary(2, 1));
    band.bar->setInlineToggleStates(true, false);

    QuotaSignal claude;
    claude.provider = QuotaProvider::claudeCode;
    claude.usedPercent = 20;
    claude.windowMinutes = 300;
    claude.weeklyUsedPercent = 50;
    claude.provenance = QuotaSignalProvenance::cached;
    band.footer->applyQuotaSignals({ claude });
    // Thirty samples give the waveform a history to draw. The last, second 29, brings 70 KiB/s
    // down and 8 KiB/s up.
    for (int second = 0; second < 30; ++second)
        band.footer->updateSnapshot(sample(second));
    // Shown last, just before the grab, so the tip is in the live picture.
    band.bar->showToolbarHoverTip(band.bar->expiryButton());

    const QImage live = band.background.grab().toImage();
    EXPECT_TRUE(live.save(outputPath(QStringLiteral("panel-chrome-live-%1.png").arg(suffix))));
    // The footer is a direct child of the background, so its geometry can serve as the crop as it
    // stands.
    const QImage footer = live.copy(band.footer->geometry());
    EXPECT_TRUE(footer.scaled(footer.size() * 2)
                    .save(outputPath(QStringLiteral("panel-footer-live-%1@2x.png").arg(suffix))));

    // Runs from the calculator button's top left corner to the bar's bottom right. Both are mapped
    // to the background, since a button's own position is relative to its parent.
    const QRect toolbar = QRect(band.bar->calculatorButton()->mapTo(&band.background, QPoint(0, 0)),
        band.bar->mapTo(&band.background, QPoint(band.bar->width(), band.bar->height())));
    const QImage glyphs = live.copy(toolbar);
    EXPECT_TRUE(glyphs.scaled(glyphs.size() * 4)
                    .save(outputPath(QStringLiteral("panel-toolbar-%1@4x.png").arg(suffix))));

    // The same widgets are reused, so the tip and the rings must be cleared or they would carry
    // over into the waiting picture.
    band.bar->clearToolbarHoverState();
    band.footer->updateRings({}, QString());
    band.footer->showAwaitingSnapshot();
    EXPECT_TRUE(band.background.grab().toImage().save(
        outputPath(QStringLiteral("panel-chrome-awaiting-%1.png").arg(suffix))));
    L10n::setCurrent(ResolvedAppLanguage::english);
}

} // namespace

// Leaves pictures of the bottom band beside this program, to look at after a change.
TEST(PanelChromeRender, TheBandRendersInBothLanguages)
{
    render(ResolvedAppLanguage::english, QStringLiteral("en"));
    render(ResolvedAppLanguage::simplifiedChinese, QStringLiteral("zh"));
}
