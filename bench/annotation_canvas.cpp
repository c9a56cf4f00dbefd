// What the annotation editor costs on a 4K screenshot carrying 100 annotations of every kind,
// mosaic areas included:
//   BM_AnnotationDragFrame/<width>/<tool>  one frame of a shape being dragged: a mouse move sent
//       to the canvas and the repaint it asks for, painted and flushed, in an editor window of
//       the default size (1200 x 620) or maximised (1920 x 1080). Tool 0 is the rectangle, 1 the
//       highlight, whose dimming covers the whole image, 2 a step badge moved over the others.
//       Counters median_ms and p99_ms over every frame timed.
//   BM_AnnotationOpen  decoding the PNG, building the editor and showing it, until its canvas
//       has painted the first frame.
// Offscreen by default; under a display (bench/in-x11-session.sh's session) on that display.
#include "app/annotation/AnnotationCanvasView.h"
#include "app/annotation/AnnotationWindow.h"
#include "core/annotation/ScreenshotAnnotationRenderer.h"
#include "core/settings/PreferenceStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace quorvel;
using Element = ScreenshotAnnotationElement;

namespace {

constexpr int imageWidth = 3840;
constexpr int imageHeight = 2160;

void ensureApplication()
{
    // A session's display is used when there is one; offscreen otherwise.
    if (!QCoreApplication::instance() && !qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = { name, nullptr };
        new QApplication(argc, argv);
    }
    ensureOffscreenApplication<QApplication>();
}

// Something like a screen: bands of colour, boxes and lines of text.
QImage screenshot()
{
    QImage image(imageWidth, imageHeight, QImage::Format_RGB32);
    image.fill(QColor(236, 238, 242));
    QPainter painter(&image);
    for (int row = 0; row < 40; ++row) {
        painter.fillRect(QRect(0, row * 54, imageWidth, 20), QColor::fromHsv(row * 9 % 360, 40, 230));
        painter.drawText(QPoint(40, row * 54 + 40),
            QStringLiteral("Line %1 of a document shown on a large screen, with numbers 1234567890")
                .arg(row));
    }
    return image;
}

ScreenshotAnnotationDocument hundredAnnotations()
{
    ScreenshotAnnotationDocument document { { imageWidth, imageHeight }, {} };
    for (int i = 0; i < 100; ++i) {
        const double x = 60 + (i % 10) * 370;
        const double y = 80 + (i / 10) * 200;
        const QString id = QString::number(i);
        const AnnotationColor color = allCases<AnnotationColor>()[i % 5];
        switch (i % 9) {
        case 0:
            document.append(Element::rectangle(id, { x, y, 300, 150 }, color, i % 2 == 0));
            break;
        case 1:
            document.append(Element::ellipse(id, { x, y, 300, 150 }, color));
            break;
        case 2:
            document.append(Element::arrow(id, { x, y }, { x + 300, y + 150 }, color));
            break;
        case 3:
            document.append(Element::line(id, { x, y + 150 }, { x + 300, y }, color, true));
            break;
        case 4: {
            QList<AnnotationPoint> path;
            for (int p = 0; p < 200; ++p)
                path.append({ x + p * 1.5, y + 60 + 40 * std::sin(p / 10.0) });
            document.append(Element::freehand(id, path, color));
            break;
        }
        case 5:
            document.append(
                Element::textBox(id, { x, y, 300, 60 }, QStringLiteral("Note %1: look here").arg(i), color));
            break;
        case 6:
            document.append(Element::stepNumber(id, { x + 150, y + 75 }, i, color));
            break;
        case 7:
            document.append(Element::highlight(id, { x, y, 300, 150 }, color));
            break;
        default:
            document.append(Element::mosaic(id, { x, y, 300, 150 }, color));
            break;
        }
    }
    return document;
}

AnnotationWindow::Collaborators collaborators()
{
    static PreferenceStore preferences;
    AnnotationWindow::Collaborators made;
    made.preferences = &preferences;
    return made;
}

void sendMouse(QWidget& target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, target.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

double percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    const std::size_t index = std::min(samples.size() - 1, std::size_t(fraction * samples.size()));
    return samples[index];
}

// Counts the canvas's paints, to show that every frame timed was painted.
struct PaintCount : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

void BM_AnnotationDragFrame(benchmark::State& state)
{
    ensureApplication();
    AnnotationWindow window(screenshot(), hundredAnnotations(), collaborators());
    const int width = int(state.range(0));
    window.resize(width, width == 1200 ? 620 : 1080 - 30); // maximised, less a title bar
    window.present();
    AnnotationCanvasView& canvas = window.canvas();
    const AnnotationTool tools[]
        = { AnnotationTool::rectangle, AnnotationTool::highlight, AnnotationTool::stepNumber };
    canvas.setTool(tools[state.range(1)]);
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    canvas.repaint(); // the layers are made here, once
    QPointF start = QRectF(canvas.rect()).center() - QPointF(300, 200);
    if (canvas.tool() == AnnotationTool::stepNumber) {
        // On the badge of the seventh annotation.
        const AnnotationPoint badge
            = canvas.canvasGeometry().viewPoint(*hundredAnnotations().elements[6].point);
        start = QPointF(badge.x, canvas.height() - badge.y);
    }
    sendMouse(canvas, QEvent::MouseButtonPress, start, Qt::LeftButton);
    PaintCount paints;
    canvas.installEventFilter(&paints);
    std::vector<double> frames;
    int step = 0;
    for (auto _ : state) {
        // Shapes grow to 600 x 400 points and shrink again; a badge wanders above its place.
        const QPointF at = canvas.tool() == AnnotationTool::stepNumber
            ? start + QPointF(step % 200 - 100, -((step * 7) % 200))
            : start + QPointF(100 + step % 500, 80 + (step * 7) % 320);
        ++step;
        QElapsedTimer timer;
        timer.start();
        sendMouse(canvas, QEvent::MouseMove, at, Qt::LeftButton);
        // The repaint the move asked for, as the event loop would run it.
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1000);
    }
    sendMouse(canvas, QEvent::MouseButtonRelease, start, Qt::NoButton);
    state.counters["paints"] = paints.count;
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
}
BENCHMARK(BM_AnnotationDragFrame)
    ->Args({ 1200, 0 })
    ->Args({ 1920, 0 })
    ->Args({ 1920, 1 })
    ->Args({ 1920, 2 })
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Notes when the canvas's first paint event arrives; it has painted once the event is handled.
struct FirstPaint : QObject {
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

void BM_AnnotationOpen(benchmark::State& state)
{
    ensureApplication();
    const QByteArray png = ScreenshotAnnotationRenderer::encodePng(screenshot());
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        AnnotationWindow window(
            ScreenshotAnnotationRenderer::decodeImage(png), std::nullopt, collaborators());
        FirstPaint firstPaint;
        window.canvas().installEventFilter(&firstPaint);
        window.present();
        while (!firstPaint.seen)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_AnnotationOpen)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
