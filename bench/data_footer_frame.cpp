// What one frame of the panel's data footer costs: two rings, five dot metrics and a full
// 24-slot graph painted into an image, offscreen, whole and as a 30 Hz scroll frame repaints it.
#include "app/panel/NetworkWaveformView.h"
#include "app/panel/PanelDataFooterView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// range(0): 1 paints the whole footer (a new sample), 0 only the graph (a scroll frame).
void BM_DataFooterFrame(benchmark::State& state)
{
    const bool whole = state.range(0) == 1;
    ensureOffscreenApplication<QApplication>();
    PanelDataFooterView footer;
    footer.resize(672, 48);
    footer.updateRings({ { 80, QStringLiteral("5h"), true }, { 50, QStringLiteral("wk"), false } },
        QStringLiteral("Claude"));
    footer.waveform()->reduceMotionOverride = true;
    for (int second = 0; second < 30; ++second) {
        SystemStatsSnapshot snapshot;
        snapshot.cpu = 0.4;
        snapshot.memory = 0.6;
        snapshot.gpu = 0.1;
        snapshot.disk = 0.7;
        snapshot.battery = 0.9;
        snapshot.batteryCharging = true;
        snapshot.downBytesPerSecond = 1024.0 * (50 + 97 * (second % 11));
        snapshot.upBytesPerSecond = 1024.0 * (5 + 13 * (second % 7));
        footer.updateSnapshot(snapshot);
    }
    QImage image(footer.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const QRect area = whole ? footer.rect() : footer.waveformRect();
        footer.render(&painter, area.topLeft(), QRegion(area), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_DataFooterFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
