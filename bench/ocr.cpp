// Reading a 1920x1080 screenshot of an English paragraph: the in-process engine against the
// `tesseract` command-line tool on the same PNG, same languages and page segmentation; and what
// starting a bound .desktop application costs the caller.
#include "platform/desktop/WorkspaceOpener.h"
#include "platform/ocr/TesseractTextRecognizer.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace quorvel;

// The directory is made on the first call and kept until the process ends, so the PNG and the
// .desktop entry written into it stay readable for all the benchmarks, including by the separate
// tesseract process.
QTemporaryDir& folder()
{
    static QTemporaryDir shared;
    return shared;
}

// Draws and encodes the screenshot on the first call only; later calls return the same bytes. That
// first call also leaves the same PNG in folder() as paragraph.png, which commandLine() reads.
// Text drawing needs the QGuiApplication, so this must not run before main() has made it.
const QByteArray& paragraphImage()
{
    static const QByteArray bytes = [] {
        QImage image(1920, 1080, QImage::Format_RGB32);
        image.fill(QColor(250, 250, 250));
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(22);
        painter.setFont(font);
        painter.setPen(QColor(30, 30, 30));
        const QString sentence = QStringLiteral(
            "The committee reviewed the quarterly figures and agreed that the new warehouse should open in "
            "March, provided the contractors finish the loading bays on time. ");
        // The rectangle leaves 120 pixels free on each side (1920 - 120 - 1680 and 1080 - 120 -
        // 840). The sentence ends in a space, so its nine copies wrap as one paragraph.
        painter.drawText(QRect(120, 120, 1680, 840), Qt::TextWordWrap, sentence.repeated(9));
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The file closes when this lambda returns, so the PNG is complete on disk before a caller
        // can hand its path to another process.
        QFile file(folder().filePath(QStringLiteral("paragraph.png")));
        file.open(QIODevice::WriteOnly);
        file.write(png);
        return png;
    }();
    return bytes;
}

// Times repeated readings by one engine that is already loaded: the load and the drawing of the
// image happen before the loop.
void inProcess(benchmark::State& state, const char* languages)
{
    TesseractTextRecognizer recognizer { QString::fromLatin1(languages) };
    recognizer.warmUp();
    const QByteArray& image = paragraphImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(recognizer.recognizeText(image));
}

// The first recognition of a freshly warmed-up engine, each iteration on a new engine.
void firstAfterWarmUp(benchmark::State& state, const char* languages)
{
    const QByteArray& image = paragraphImage();
    // Declared outside the loop so that the previous engine dies in the assignment below, while
    // the clock is paused, and not at the end of a timed iteration.
    std::unique_ptr<TesseractTextRecognizer> recognizer;
    for (auto _ : state) {
        state.PauseTiming(); // the engine's load, and the previous one's teardown, are not timed
        recognizer = std::make_unique<TesseractTextRecognizer>(QString::fromLatin1(languages));
        recognizer->warmUp();
        state.ResumeTiming();
        benchmark::DoNotOptimize(recognizer->recognizeText(image));
    }
}

// The first recognition when nothing was warmed: the engine loads inside the timed call, as after
// an idle release.
void firstCold(benchmark::State& state, const char* languages)
{
    const QByteArray& image = paragraphImage();
    for (auto _ : state) {
        state.PauseTiming();
        auto recognizer = std::make_unique<TesseractTextRecognizer>(QString::fromLatin1(languages));
        state.ResumeTiming();
        benchmark::DoNotOptimize(recognizer->recognizeText(image));
        state.PauseTiming();
        // Without this explicit reset the engine would be torn down at the end of the scope, with
        // the clock running again.
        recognizer.reset();
        state.ResumeTiming();
    }
}

// Each iteration starts a new process, so its time includes the program's start, its language load
// and the reading of the PNG, unlike inProcess().
void commandLine(benchmark::State& state, const char* languages)
{
    // Called for its side effect: it makes sure paragraph.png exists.
    paragraphImage();
    const QString path = folder().filePath(QStringLiteral("paragraph.png"));
    for (auto _ : state) {
        QProcess tesseract;
        tesseract.start(QStringLiteral("tesseract"),
            { path, QStringLiteral("-"), QStringLiteral("-l"), QString::fromLatin1(languages),
                QStringLiteral("--psm"), QStringLiteral("3") });
        tesseract.waitForFinished(60000);
        benchmark::DoNotOptimize(tesseract.readAllStandardOutput());
    }
}

void launchDesktopEntry(benchmark::State& state)
{
    const QString entry = folder().filePath(QStringLiteral("bench.desktop"));
    QFile file(entry);
    file.open(QIODevice::WriteOnly);
    file.write("[Desktop Entry]\nType=Application\nName=Bench\nExec=true\n");
    // Closing flushes the entry to disk before the opener is asked to read it.
    file.close();
    WorkspaceOpener opener;
    const QUrl url = QUrl::fromLocalFile(entry);
    for (auto _ : state) {
        // Only the caller's wait counts: the launch itself goes on in the background.
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(opener.open(url));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Runs after the time was taken, so work left in the global pool neither counts nor
        // overlaps the next iteration.
        QThreadPool::globalInstance()->waitForDone();
    }
}

BENCHMARK_CAPTURE(inProcess, eng, "eng")->Unit(benchmark::kMillisecond)->MinTime(5);
// The iterations are fixed because the paused engine loads do not count as measured time, and a
// time target would repeat them many times over.
BENCHMARK_CAPTURE(firstAfterWarmUp, eng, "eng")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(commandLine, eng, "eng")->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK_CAPTURE(firstAfterWarmUp, chi_sim_eng, "chi_sim+eng")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(firstCold, chi_sim_eng, "chi_sim+eng")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(inProcess, chi_sim_eng, "chi_sim+eng")->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK_CAPTURE(commandLine, chi_sim_eng, "chi_sim+eng")->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK(launchDesktopEntry)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this must come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
