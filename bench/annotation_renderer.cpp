// The renderer on a 4K screenshot with many annotations including a full-screen mosaic, the
// undo history, and the overlay state machine under a stream of pointer events.
#include "core/annotation/ScreenshotAnnotationHistory.h"
#include "core/annotation/ScreenshotAnnotationRenderer.h"
#include "core/capture/CaptureOverlayState.h"

#include <QGuiApplication>
#include <QImage>

#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace quorvel;
using Element = ScreenshotAnnotationElement;

namespace {

// A pattern with no flat areas, worked out per pixel: at x 300, y 10 the red is 44, the green 10
// and the blue 38.
QImage screenshot()
{
    QImage image(3840, 2160, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // The cast holds because Format_RGB32 stores each pixel as one 32-bit QRgb.
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    return image;
}

// `count` elements of every kind spread over the picture, the first a full-screen mosaic.
ScreenshotAnnotationDocument annotations(int count, bool fullScreenMosaic)
{
    ScreenshotAnnotationDocument made { { 3840, 2160 }, {} };
    if (fullScreenMosaic)
        made.append(Element::mosaic("mosaic", { 0, 0, 3840, 2160 }, AnnotationColor::theme));
    // The size of the document ends the loop, so the full-screen mosaic counts as one: 50 means
    // that mosaic and 49 others. Each case must append an element, or the loop runs on. A count of
    // 0 without the mosaic leaves the document empty, as the history benchmark needs.
    for (int i = 0; made.elements.size() < count; ++i) {
        // The strides wrap at different lengths, which scatters the elements: number 26 lands at x
        // 162 (3562 less 3500, plus 100) and y 514.
        const double x = 100 + (i * 137) % 3500;
        const double y = 100 + (i * 89) % 1900;
        const QString id = QString::number(i);
        switch (i % 8) {
        case 0:
            // Only multiples of 8 get here, so the last argument is true for every second
            // rectangle: 0, 16, 32.
            made.append(Element::rectangle(id, { x, y, 200, 120 }, AnnotationColor::red, i % 16 == 0));
            break;
        case 1:
            made.append(Element::ellipse(id, { x, y, 150, 90 }, AnnotationColor::green));
            break;
        case 2:
            made.append(Element::arrow(id, { x, y }, { x + 180, y + 60 }, AnnotationColor::blue));
            break;
        case 3:
            made.append(Element::textBox(
                id, { x, y, 260, 60 }, QStringLiteral("Note %1: check this").arg(i), AnnotationColor::amber));
            break;
        case 4:
            made.appendStepNumber(id, { x, y }, AnnotationColor::theme);
            break;
        case 5:
            made.append(Element::highlight(id, { x, y, 220, 80 }, AnnotationColor::theme));
            break;
        case 6:
            made.append(Element::mosaic(id, { x, y, 160, 100 }, AnnotationColor::theme));
            break;
        // A wave of 60 points, 3 pixels apart and 20 high, so the path is 177 pixels wide.
        default: {
            QList<AnnotationPoint> path;
            for (int p = 0; p < 60; ++p)
                path.append({ x + p * 3, y + 20 * std::sin(p / 5.0) });
            made.append(Element::freehand(id, path, AnnotationColor::red));
        }
        }
    }
    return made;
}

// The picture and the document are made once, outside the timed loop, so only renderImage is
// measured. The application comes first because the document holds text, which needs fonts.
void renderScreenshot(benchmark::State& state, int count, ScreenshotExportOptions options)
{
    ensureOffscreenApplication<QGuiApplication>();
    const QImage base = screenshot();
    const ScreenshotAnnotationDocument document = annotations(count, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScreenshotAnnotationRenderer::renderImage(base, document, options));
}

void BM_Render4K_50_FullMosaic(benchmark::State& state)
{
    renderScreenshot(state, 50, ScreenshotExportOptions::none());
}

void BM_Render4K_100_FullMosaic(benchmark::State& state)
{
    renderScreenshot(state, 100, ScreenshotExportOptions::none());
}

// Same picture and elements as the plain 100-element render, so the difference between the two is
// the price of the export options.
void BM_Render4K_100_FullMosaic_RoundedShadowPlate(benchmark::State& state)
{
    renderScreenshot(state, 100, { true, true, ScreenshotExportOptions::Background::plate });
}

void BM_Render4K_100_FullMosaic_Png(benchmark::State& state)
{
    ensureOffscreenApplication<QGuiApplication>();
    const QImage base = screenshot();
    const ScreenshotAnnotationDocument document = annotations(100, true);
    // Starts from the same inputs as the plain 100-element render, so the two times can be set
    // side by side.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ScreenshotAnnotationRenderer::pngData(base, document, ScreenshotExportOptions::none()));
}

// Each iteration walks back as far as the history allows and then forward again, so it ends where
// it began and the next one has the same work.
void BM_History500UndoRedo(benchmark::State& state)
{
    ScreenshotAnnotationHistory history(annotations(0, false));
    ScreenshotAnnotationDocument current = history.document();
    for (int i = 0; i < 500; ++i) {
        // The same document keeps growing and is pushed after each append, so the last one pushed
        // holds 500 rectangles.
        current.append(
            Element::rectangle(QString::number(i), { double(i), 1, 10, 10 }, AnnotationColor::red));
        history.push(current);
    }
    for (auto _ : state) {
        // The call in the condition does the work; the loop ends when it returns false.
        while (history.undo()) { }
        while (history.redo()) { }
    }
}

// The windows step 40 right and 20 down, far less than their size, so they overlap heavily: the
// point (790, 400) lies in twenty of them, 0 to 19.
QList<CaptureOverlayWindowCandidate> windows()
{
    QList<CaptureOverlayWindowCandidate> made;
    for (quint32 i = 0; i < 40; ++i)
        made.append(
            { i, { double(i * 40), double(i * 20), 800, 600 }, std::nullopt, qint64(i), std::nullopt });
    return made;
}

// One press outside the loop begins the drag, and the same event is then reused as a drag, keeping
// its candidates and aspect lock. No release is sent, so the iterations share one gesture.
void BM_OverlayRegionDragEvent(benchmark::State& state)
{
    CaptureOverlayState overlay(ScreenCaptureShape::rectangle, true, false);
    CaptureOverlayPointerEvent event = CaptureOverlayPointerEvent::make(
        CaptureOverlayPointerEvent::Kind::press, { 100, 100 }, std::nullopt, { 0, 0, 3840, 2160 });
    event.windowCandidates = windows();
    event.aspectLock = ScreenCaptureAspectLock::ratio(16, 9);
    overlay.handlePointer(event);
    event.kind = CaptureOverlayPointerEvent::Kind::drag;
    int step = 0;
    for (auto _ : state) {
        // Both points are equal because the display starts at 0, 0. Step 1500 gives (1600, 600);
        // step 0 is the press point itself.
        event.localPoint = event.globalPoint = { 100.0 + (step % 2000), 100.0 + (step % 1000) };
        ++step;
        benchmark::DoNotOptimize(overlay.handlePointer(event));
    }
}

void BM_OverlayHoverEvent(benchmark::State& state)
{
    CaptureOverlayState overlay(ScreenCaptureShape::rectangle, true, false);
    CaptureOverlayPointerEvent event = CaptureOverlayPointerEvent::make(
        CaptureOverlayPointerEvent::Kind::hover, { 100, 100 }, std::nullopt, { 0, 0, 3840, 2160 });
    event.windowCandidates = windows();
    int step = 0;
    for (auto _ : state) {
        // The pointer wraps across the display, so the number of windows under it varies: five at
        // step 1000, none at step 3000, which is (3000, 840).
        event.localPoint = event.globalPoint = { double(step % 3840), double(step % 2160) };
        ++step;
        benchmark::DoNotOptimize(overlay.handlePointer(event));
    }
}

} // namespace

BENCHMARK(BM_Render4K_50_FullMosaic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render4K_100_FullMosaic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render4K_100_FullMosaic_RoundedShadowPlate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render4K_100_FullMosaic_Png)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_History500UndoRedo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlayRegionDragEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlayHoverEvent)->Unit(benchmark::kMicrosecond);
