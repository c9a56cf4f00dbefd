// The capture overlay's frames on a 3840x2160 display as a 240 Hz pointer produces them: a
// drag that grows the selection, a review being moved, and targeting with the colour badge and
// a window highlight following the pointer. Every frame repaints only what changed, into a
// backing image as the window system's; the counters give the per-frame p50, p99 and worst
// times in milliseconds.
#include "core/capture/CaptureOverlayFramePainter.h"

#include "OffscreenApplication.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

using namespace quorvel;

namespace {

const QSize display(3840, 2160);

QImage frozen()
{
    QImage image(display, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    return image;
}

CaptureOverlayFrame baseFrame(const QImage& picture)
{
    CaptureOverlayFrame frame;
    frame.frozen = picture;
    frame.size = QSizeF(display);
    return frame;
}

// Paints `frames` frames made by `make(i)` and reports the per-frame times.
void run(benchmark::State& state, const std::function<CaptureOverlayFrame(int)>& make, int frames)
{
    ensureOffscreenApplication<QGuiApplication>();
    const QImage picture = frozen();
    const QImage dimmed = CaptureOverlayFramePainter::dimmed(picture);
    QImage backing(display, QImage::Format_RGB32);
    std::vector<double> times;
    for (auto _ : state) {
        CaptureOverlayFrame previous = make(0);
        previous.frozen = picture;
        previous.dimmed = dimmed;
        {
            QPainter painter(&backing);
            CaptureOverlayFramePainter::paint(painter, previous);
        }
        for (int i = 1; i < frames; ++i) {
            QElapsedTimer clock;
            clock.start();
            CaptureOverlayFrame next = make(i);
            next.frozen = picture;
            next.dimmed = dimmed;
            const QRegion changed = CaptureOverlayFramePainter::changed(previous, next);
            QPainter painter(&backing);
            CaptureOverlayFramePainter::paint(painter, next, changed);
            painter.end();
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
            previous = std::move(next);
        }
    }
    std::sort(times.begin(), times.end());
    const auto at
        = [&times](double fraction) { return times.at(std::size_t(fraction * double(times.size() - 1))); };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = times.back();
}

void BM_OverlayDragFrames4K(benchmark::State& state)
{
    const QImage none;
    run(
        state,
        [&none](int i) {
            CaptureOverlayFrame frame = baseFrame(none);
            frame.selection = QRectF(300, 200, 8 + i * 6, 6 + i * 3.5);
            frame.dimensionText = QStringLiteral("%1×%2").arg(8 + i * 6).arg(int(6 + i * 3.5));
            return frame;
        },
        480);
}

void BM_OverlayMoveReviewFrames4K(benchmark::State& state)
{
    const QImage none;
    run(
        state,
        [&none](int i) {
            CaptureOverlayFrame frame = baseFrame(none);
            frame.selection = QRectF(200 + i * 5, 150 + i * 2, 1800, 1100);
            frame.handles = true;
            return frame;
        },
        240);
}

void BM_OverlayTargetingFrames4K(benchmark::State& state)
{
    const QImage none;
    run(
        state,
        [&none](int i) {
            CaptureOverlayFrame frame = baseFrame(none);
            frame.pointer = QPointF(100 + i * 7, 200 + i * 4);
            frame.pointerColor = QColor(i % 256, 80, 200);
            // The highlighted window changes every 60 frames.
            frame.windowHighlights = { QRectF(100 + (i / 60) * 500, 100, 1200, 900) };
            return frame;
        },
        480);
}

} // namespace

BENCHMARK(BM_OverlayDragFrames4K)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OverlayMoveReviewFrames4K)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OverlayTargetingFrames4K)->Unit(benchmark::kMillisecond)->Iterations(3);
