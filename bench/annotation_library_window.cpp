// The annotation library window over a full library of fifty 4K screenshots (offscreen): the
// time the main thread spends showing it (first frame), the time until the rows in sight have
// their thumbnails, then, scrolled through to the end, what it keeps in memory (its thumbnails,
// and the process's resident growth) against the 1.6 GB that keeping the full-size pictures
// would take.
#include "OffscreenApplication.h"
#include "app/annotation/AnnotationLibraryWindow.h"
#include "core/annotation/AnnotationLibrary.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace quorvel;

namespace {

constexpr int entryCount = 50;
const QSize screenshotSize(3840, 2160);

// The seed shifts the hues and the band positions, so each entry gets a picture of its own: seeds
// 0 to 49 give background hues 0 to 343, with no two alike.
QByteArray screenshotPNG(int seed)
{
    QImage image(screenshotSize, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 7 % 360, 120, 200));
    QPainter painter(&image);
    // Forty bands 96 pixels apart span the 3840 columns. The remainder keeps the top at 1999 or
    // less, so a band 160 high still ends inside the 2160 rows.
    for (int band = 0; band < 40; ++band)
        painter.fillRect(QRect(band * 96, (band * 53 + seed * 31) % 2000, 80, 160),
            QColor::fromHsv((seed * 13 + band * 29) % 360, 200, 230));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give 100.
// Gives 0 when the file can't be opened or has too few fields.
double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1 << 20) : 0;
}

void BM_LibraryWindowOfFifty4KScreenshots(benchmark::State& state)
{
    ensureOffscreenApplication();
    QTemporaryDir root;
    AnnotationLibrary library(root.filePath(QStringLiteral("annotation-library")));
    for (int i = 0; i < entryCount; ++i)
        library.save(std::nullopt, screenshotPNG(i), screenshotSize.width(), screenshotSize.height(),
            { { double(screenshotSize.width()), double(screenshotSize.height()) }, {} },
            AnnotationLibraryEntry::Source::capture);
    double kept = 0;
    double growth = 0;
    double firstFrame = 0;
    double inSight = 0;
    // Draws the window, then sleeps in the event loop until no thumbnail is pending. It wakes only
    // on events, so it relies on one arriving as the count falls to zero.
    const auto settle = [](AnnotationLibraryWindow& window) {
        (void)window.grab();
        while (window.pendingThumbnails() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    for (auto _ : state) {
        // Read before the window exists, so the growth includes the window itself as well as its
        // thumbnails.
        const double before = residentMegabytes();
        QElapsedTimer clock;
        clock.start();
        AnnotationLibraryWindow window(library);
        window.show();
        (void)window.grab();
        firstFrame = double(clock.nsecsElapsed()) / 1e6;
        settle(window);
        // The clock is not restarted, so this time includes the first frame.
        inSight = double(clock.nsecsElapsed()) / 1e6;
        // Rows 0, 4, up to 48 are brought into view in turn, each stop settled before the next;
        // the scroll to the bottom then takes in row 49.
        for (int row = 0; row < window.list().count(); row += 4) {
            window.list().scrollToItem(window.list().item(row));
            settle(window);
        }
        window.list().scrollToBottom();
        settle(window);
        // Must be read while the window is alive, as leaving the loop body destroys it.
        growth = residentMegabytes() - before;
        kept = 0;
        for (const AnnotationLibraryEntry& entry : window.entries())
            kept += double(window.thumbnail(entry.id).sizeInBytes());
    }
    // The values are overwritten on each pass, so the counters show the last iteration, not a
    // mean.
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["rows_in_sight_ms"] = inSight;
    state.counters["thumbnails_MB"] = kept / (1 << 20);
    state.counters["resident_growth_MB"] = growth;
    state.counters["full_size_MB"]
        = double(entryCount) * screenshotSize.width() * screenshotSize.height() * 4 / (1 << 20);
}
BENCHMARK(BM_LibraryWindowOfFifty4KScreenshots)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
