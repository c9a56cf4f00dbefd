/*
 * Drives the panel's data footer with hand-made samples and checks its state, button geometry,
 * clicks, hover, colours and waveform timing. A snapshot given to updateSnapshot() decides which
 * metric columns exist, and buttons, hit areas and the waveform's left edge follow from that;
 * std::nullopt takes the footer back to empty. Most expected numbers are pixels that hold for a
 * footer of 672 × 48. The language is shared by the whole process, so tests that compare names set
 * it themselves.
 */
#include "app/panel/PanelDataFooterView.h"
#include "app/panel/FooterMetricButton.h"
#include "app/panel/NetworkWaveformView.h"
#include "core/l10n/L10n.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include "widgets/panel/PanelTestPointer.h"

using namespace quorvel;

namespace {

// Has a reading for all five resource metrics, so all five columns are drawn. Tests that need a
// missing or different reading change their own copy.
SystemStatsSnapshot fullSnapshot()
{
    SystemStatsSnapshot snapshot;
    snapshot.cpu = 0.42;
    snapshot.memory = 0.63;
    snapshot.gpu = 0.05;
    snapshot.disk = 0.71;
    snapshot.battery = 0.88;
    snapshot.batteryCharging = true;
    // 2.5 MiB per second down and, on the next line, 48 KiB per second up.
    snapshot.downBytesPerSecond = 2.5 * 1048576;
    snapshot.upBytesPerSecond = 48 * 1024;
    return snapshot;
}

// A footer at the size the pixel expectations rely on, with a log of the metrics it requests. The
// connection is kept so that a test can cut it and click with no listener. Its lambda captures
// this, so the object has to stay where it was built.
struct Footer {
    PanelDataFooterView view;
    QList<StatsMetric> requested;
    QMetaObject::Connection connection;

    Footer()
    {
        view.resize(672, 48);
        connection = QObject::connect(&view, &PanelDataFooterView::metricRequested,
            [this](StatsMetric metric) { requested.append(metric); });
    }
};

// Uses limits rather than one exact colour. Green and blue must be low as well, otherwise white,
// with 255 in each channel, would pass.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 120 && qBlue(pixel) < 120;
}

} // namespace

TEST(PanelDataFooterView, BeforeAnySampleTheFooterIsEmptyAndAwaitingShowsPlaceholdersWithoutButtons)
{
    Footer footer;
    EXPECT_EQ(footer.view.objectName(), QStringLiteral("QuorvelPanelDataFooter"));
    EXPECT_EQ(footer.view.accessibleName(), QStringLiteral("QuorvelPanelDataFooter"));
    EXPECT_EQ(footer.view.state(), PanelDataFooterView::State::empty);
    // Taken before the state changes, as the blank picture that the placeholders must differ from.
    const QImage empty = footer.view.grab().toImage();

    footer.view.showAwaitingSnapshot();
    EXPECT_EQ(footer.view.state(), PanelDataFooterView::State::awaiting);
    EXPECT_TRUE(footer.view.metricHitRects().isEmpty());
    for (const StatsMetric metric : PanelDataFooterLayout::resourceMetrics)
        EXPECT_TRUE(footer.view.metricButton(metric)->isHidden());
    EXPECT_NE(footer.view.grab().toImage(), empty); // the placeholders are drawn

    footer.view.updateSnapshot(std::nullopt);
    EXPECT_EQ(footer.view.state(), PanelDataFooterView::State::empty);
}

TEST(PanelDataFooterView, EachDrawnMetricGetsAButtonOverItsColumn)
{
    L10n::setCurrent(ResolvedAppLanguage::english);
    Footer footer;
    footer.view.updateSnapshot(fullSnapshot());
    EXPECT_EQ(footer.view.state(), PanelDataFooterView::State::live);
    // Columns repeat every 58 pixels and a button is 52 wide, which leaves gaps of 6: the first
    // covers -3…48 and the next starts at 55. The first button begins outside the view's left
    // edge.
    const int lefts[] = { -3, 55, 113, 171, 229 };
    for (int i = 0; i < 5; ++i) {
        const StatsMetric metric = PanelDataFooterLayout::resourceMetrics[i];
        PanelDataFooterView::MetricActionButton* button = footer.view.metricButton(metric);
        EXPECT_FALSE(button->isHidden());
        EXPECT_EQ(button->geometry(), QRect(lefts[i], 0, 52, 48));
    }
    EXPECT_EQ(footer.view.metricButton(StatsMetric::cpu)->objectName(),
        QStringLiteral("OmbrilResourceMetricButton.cpu"));
    EXPECT_EQ(footer.view.metricButton(StatsMetric::cpu)->accessibleName(),
        QStringLiteral("CPU · Resource Management"));
    EXPECT_EQ(footer.view.metricButton(StatsMetric::battery)->accessibleName(), QStringLiteral("Battery"));
    EXPECT_EQ(footer.view.waveformStartX(), 308);
    // The waveform takes all the width that is left, 672 - 308 = 364 pixels.
    EXPECT_EQ(footer.view.waveformRect(), QRect(308, 0, 672 - 308, 48));

    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    footer.view.refreshLocalizedChrome();
    // Switching back before the check shows that the names were stored by the refresh and are not
    // looked up again later. It also leaves English in place for the tests that follow.
    L10n::setCurrent(ResolvedAppLanguage::english);
    EXPECT_EQ(
        footer.view.metricButton(StatsMetric::memory)->accessibleName(), QStringLiteral("内存 · 资源管理"));

    // A desktop without GPU or battery readings: three columns, two buttons hidden.
    SystemStatsSnapshot desktop = fullSnapshot();
    desktop.gpu.reset();
    desktop.battery.reset();
    desktop.batteryCharging.reset();
    footer.view.updateSnapshot(desktop);
    EXPECT_TRUE(footer.view.metricButton(StatsMetric::gpu)->isHidden());
    EXPECT_TRUE(footer.view.metricButton(StatsMetric::battery)->isHidden());
    // Columns close up when a reading is missing: without the GPU the disk moves from the fourth
    // place (171) to the third (113).
    EXPECT_EQ(footer.view.metricButton(StatsMetric::disk)->geometry().x(), 113);
    // Two columns fewer move the waveform left by 2 × 58, from 308 to 192.
    EXPECT_EQ(footer.view.waveformStartX(), 192);
}

TEST(PanelDataFooterView, ClickingAMetricRequestsItAndTheGapBetweenColumnsRequestsNothing)
{
    Footer footer;
    footer.view.updateSnapshot(fullSnapshot());
    footer.view.metricButton(StatsMetric::disk)->click();
    EXPECT_EQ(footer.requested, QList<StatsMetric> { StatsMetric::disk });

    const auto release = [&](double x) {
        // The event goes straight to the footer, not to the child button under the point, so the
        // footer's own hit test has to find the metric. Only the release is sent, with no press
        // before it.
        QMouseEvent event(QEvent::MouseButtonRelease, QPointF(x, 24), QPointF(x, 24), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&footer.view, &event);
    };
    release(52); // between the CPU (…49) and memory (55…) rectangles
    release(400); // the network graph
    // The one request is still the disk click from above.
    EXPECT_EQ(footer.requested.size(), 1);
    // 60 lies inside the memory button, which starts at 55 and is 52 wide.
    release(60);
    EXPECT_EQ(footer.requested.last(), StatsMetric::memory);

    // With nobody listening a click does nothing.
    QObject::disconnect(footer.connection);
    footer.view.metricButton(StatsMetric::cpu)->click();
}

TEST(PanelDataFooterView, HoverLightsOneMetricAndIsForgottenWhenTheMetricGoes)
{
    Footer footer;
    footer.view.updateSnapshot(fullSnapshot());
    sendHover(footer.view.metricButton(StatsMetric::memory), true);
    EXPECT_EQ(footer.view.hoveredMetric(), StatsMetric::memory);
    // A leave from a button that is not the hovered one must not clear the hover, or a late leave
    // would put out the metric the pointer has just entered.
    sendHover(footer.view.metricButton(StatsMetric::cpu), false);
    EXPECT_EQ(footer.view.hoveredMetric(), StatsMetric::memory);

    SystemStatsSnapshot withoutMemory = fullSnapshot();
    withoutMemory.memory.reset();
    footer.view.updateSnapshot(withoutMemory);
    // The hovered button is hidden now and may get no leave event of its own, so the update itself
    // has to drop the hover.
    EXPECT_FALSE(footer.view.hoveredMetric());

    sendHover(footer.view.metricButton(StatsMetric::cpu), true);
    footer.view.updateSnapshot(std::nullopt);
    EXPECT_FALSE(footer.view.hoveredMetric());
    EXPECT_TRUE(footer.view.metricButton(StatsMetric::cpu)->isHidden());
}

TEST(PanelDataFooterView, RingsMoveTheMetricsRight)
{
    Footer footer;
    footer.view.updateSnapshot(fullSnapshot());
    footer.view.updateRings(
        { { 80, QStringLiteral("5h"), true }, { 50, QStringLiteral("wk"), false } }, QString());
    EXPECT_EQ(footer.view.dotMetricsStartX(), 106);
    // Buttons start 5 pixels left of the first dot, 106 - 5 = 101. Against the -3 without rings,
    // two rings push the columns right by 104.
    EXPECT_EQ(footer.view.metricButton(StatsMetric::cpu)->geometry().x(), 101);
    footer.view.updateRings({}, QString());
    EXPECT_EQ(footer.view.metricButton(StatsMetric::cpu)->geometry().x(), -3);
}

TEST(PanelDataFooterView, ALowBatteryThatIsNotChargingIsDrawnRed)
{
    Footer footer;
    SystemStatsSnapshot snapshot = fullSnapshot();
    snapshot.battery = 0.15;
    // The battery column starts at x = 234; its first dot covers 234…238 × 19…23.
    for (const std::optional<bool> charging :
        { std::optional<bool>(), std::optional<bool>(false), std::optional<bool>(true) }) {
        // Unset means that the charging state is unknown. It counts as not charging, so red is
        // expected for the first two values and not for the third.
        snapshot.batteryCharging = charging;
        footer.view.updateSnapshot(snapshot);
        const QImage image = footer.view.grab().toImage();
        // The point (236, 21) is the middle of that first dot, away from its softened edges.
        EXPECT_EQ(isRed(image.pixel(236, 21)), !charging.value_or(false));
    }
}

TEST(PanelDataFooterView, UnderReducedMotionSamplesAreCommittedAtOnceAndNoTimerRuns)
{
    QWidget window;
    window.resize(720, 60);
    auto* footer = new PanelDataFooterView(&window);
    footer->setGeometry(24, 6, 672, 48);
    // The waveform reads this variable through the lambda, so time moves only when the test
    // changes it.
    double now = 50;
    footer->waveform()->setClockForTesting([&] { return now; });
    // Set before the first sample, because the mode in force when a sample arrives decides whether
    // it is committed or queued.
    footer->waveform()->reduceMotionOverride = true;
    window.show();
    QCoreApplication::processEvents(); // the window becomes exposed
    // Stops the test here if the window is not exposed, since the scroll timer depends on
    // visibility and the later checks would mean nothing.
    ASSERT_TRUE(window.windowHandle()->isExposed());

    footer->updateSnapshot(fullSnapshot());
    EXPECT_EQ(footer->waveform()->history().downHistory().size(), 1);
    EXPECT_FALSE(footer->waveform()->hasScrollTimer());

    // With motion, samples wait for the scroll, which runs only while the footer can be seen.
    footer->waveform()->reduceMotionOverride = false;
    footer->updateSnapshot(fullSnapshot());
    EXPECT_EQ(footer->waveform()->history().pendingDownFractions().size(), 1);
    EXPECT_TRUE(footer->waveform()->hasScrollTimer());
    now += 1;
    footer->waveform()->tick();
    // One sample was committed under reduced motion, and the tick one second later moves the
    // pending one over, which makes two.
    EXPECT_EQ(footer->waveform()->history().downHistory().size(), 2);

    // Switching reduce motion on stops the timer at the next tick.
    footer->waveform()->reduceMotionOverride = true;
    footer->waveform()->tick();
    EXPECT_FALSE(footer->waveform()->hasScrollTimer());

    footer->waveform()->reduceMotionOverride = false;
    // Above, a new sample brought the timer up. No sample comes here, so the timer has to be
    // synchronised by hand.
    footer->waveform()->syncScrollTimer();
    EXPECT_TRUE(footer->waveform()->hasScrollTimer());
    window.hide();
    // As with reduced motion, the tick is where the timer notices that it is no longer needed.
    footer->waveform()->tick();
    EXPECT_FALSE(footer->waveform()->hasScrollTimer());

    footer->updateSnapshot(std::nullopt);
    EXPECT_FALSE(footer->waveform()->history().hasContent());
}
