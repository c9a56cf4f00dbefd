// The clipboard history under load: saving and loading a full history, a search keystroke over
// it, and recording a 4K screenshot (the work-queue part and the main-thread part apart).
#include "core/clipboard/ClipboardHistoryCodec.h"
#include "core/clipboard/ClipboardHistoryFile.h"
#include "core/clipboard/ClipboardHistoryPersistence.h"
#include "core/clipboard/ClipboardHistoryStore.h"
#include "core/clipboard/ClipboardImageAssetWriter.h"
#include "core/clipboard/ClipboardImagePreviewLoader.h"
#include "core/clipboard/ClipboardImageProcessor.h"
#include "core/clipboard/ClipboardPreviewText.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// Times saving, loading, searching and recording against prepared data. fullHistory() and
// largestTexts() build entry lists from the words below, screenshot4K() builds PNG bytes, and the
// benchmarks hand these to the store, the file and persistence code, and the image processor,
// writer and preview loader. Preparation happens before each timing loop, and files go to a
// temporary folder of the benchmark's own. The words mix ASCII, accented and Chinese text, so a
// text's UTF-8 size differs from its length in characters.
const QStringList words = { "meeting", "notes", "deploy", "error", "report", "budget", "kernel", "会议",
    "记录", "invoice", "https://example.com/path", "café", "résumé", "TODO", "fix", "release" };

// 1,000 entries, 200 of them images; everything beyond the 200 unpinned ones is pinned, so the
// whole list survives the store's limits.
ClipboardEntryList fullHistory()
{
    // The fixed seed gives the same texts on each run; the ids below are random UUIDs and do
    // differ.
    QRandomGenerator random(42);
    ClipboardEntryList entries;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'765'000'000, Qt::UTC);
    for (int i = 0; i < 1000; ++i) {
        ClipboardEntry entry;
        entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        // Newest first, 37 seconds apart: entry 0 is at start and entry 999 lies 36,963 seconds
        // before it.
        entry.createdAt = start.addSecs(-i * 37);
        entry.pinned = i >= 200;
        if (i % 5 == 0) {
            // A made-up but unique 64-character name: the decimal digits of i as hex, padded on
            // the right. 10 becomes 3130 and 100 becomes 313030; a digit's hex pair starts with 3,
            // so the zero padding cannot make the two equal.
            const QString sha
                = QString::fromLatin1(QByteArray::number(i).toHex()).leftJustified(64, QLatin1Char('0'));
            const ClipboardImageAsset asset = ClipboardImageAsset::make(
                "clipboard-history-assets/" + sha + ".png", 1920, 1080, 400'000 + i, sha, "public.png");
            entry.kind = ClipboardItemKind::image;
            entry.content = asset.relativePath;
            entry.imageAsset = asset;
            entry.preview = ClipboardPreviewText::image(asset, ClipboardImageFormat::png);
        } else {
            QStringList text;
            // bounded(60) gives 0 to 59, so a text has 5 to 64 words.
            const int length = 5 + int(random.bounded(60));
            for (int w = 0; w < length; ++w)
                text.append(words[int(random.bounded(words.size()))]);
            entry.kind = ClipboardItemKind::text;
            entry.content = text.join(QLatin1Char(' '));
            entry.preview = ClipboardPreviewText::text(entry.content.toString());
        }
        entries.append(entry);
    }
    return entries;
}

QByteArray screenshot4K()
{
    QImage image(3840, 2160, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(240, 240, 240));
    QRandomGenerator random(7);
    for (int i = 0; i < 4000; ++i)
        painter.fillRect(int(random.bounded(3800)), int(random.bounded(2140)), 5 + int(random.bounded(300)),
            3 + int(random.bounded(30)), QColor::fromRgb(random.generate()));
    // Painting has to be finished before the raw pixels are written through scanLine() and the
    // image is encoded.
    painter.end();
    // A photo or a gradient in part of the screen: pixels that do not compress.
    for (int y = 0; y < 1080; ++y) {
        // Format_RGB32 holds one 32-bit QRgb per pixel with the top byte at 0xff, hence the mask.
        // The noise fills 1920x1080 of 3840x2160, a quarter of the picture.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < 1920; ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

void SaveFullHistory(benchmark::State& state)
{
    QTemporaryDir dir;
    const ClipboardEntryList entries = fullHistory();
    ClipboardHistoryPersistence persistence(
        ClipboardHistoryFolder(dir.filePath("clipboard-history.json")), {});
    // Rises with each pass, so no two snapshots carry the same revision. Building the store and
    // collecting its image paths are timed together with the write.
    quint64 revision = 0;
    for (auto _ : state)
        persistence.persist(
            { ++revision, entries, ClipboardHistoryStore(entries).referencedImageRelativePaths() });
    // Size of the history file after the last save; image assets are not part of it.
    state.counters["bytes"] = double(QFile(dir.filePath("clipboard-history.json")).size());
}
BENCHMARK(SaveFullHistory)->Unit(benchmark::kMillisecond);

// Resident memory from the second field of statm, which counts pages; the factor takes a page as 4
// KiB. If the file cannot be read the result is 0.
qint64 residentBytes()
{
    QFile statm("/proc/self/statm");
    statm.open(QIODevice::ReadOnly);
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
}

// The fullest history of texts the store keeps: 200 unpinned prose texts of 1 MiB each.
ClipboardEntryList largestTexts()
{
    QRandomGenerator random(42);
    ClipboardEntryList entries;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'765'000'000, Qt::UTC);
    for (int i = 0; i < ClipboardHistoryStore::defaultCapacity; ++i) {
        QString text;
        qint64 bytes = 0;
        // Adds words until the next one would pass the byte limit and drops that one, so the text
        // ends at the limit or a few bytes below it.
        for (;;) {
            // bounded(12) is 0 about once in twelve draws, which breaks the text into lines of
            // roughly twelve words.
            const QString word
                = words[int(random.bounded(words.size()))] + (random.bounded(12) ? u' ' : u'\n');
            // The limit is in UTF-8 bytes, not QString units: 会议 and its separator are 3 units but
            // 7 bytes.
            bytes += word.toUtf8().size();
            if (bytes > ClipboardHistoryStore::defaultTextByteLimit)
                break;
            text += word;
        }
        entries.append(
            { QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), ClipboardItemKind::text, text,
                ClipboardPreviewText::text(text), false, start.addSecs(-i), std::nullopt });
    }
    return entries;
}

// Writes the entries to a file once, then times reading them back and building a store from the
// result.
void loadHistory(benchmark::State& state, const ClipboardEntryList& entries)
{
    QTemporaryDir dir;
    const ClipboardHistoryFolder folder(dir.filePath("clipboard-history.json"));
    QFile file(folder.historyFilePath());
    file.open(QIODevice::WriteOnly);
    file.write(ClipboardHistoryCodec::encode(entries));
    // Closing flushes QFile's buffer, so the load finds the complete file.
    file.close();
    // Taken after the file is written and before the first load, so the growth reported below
    // leaves out building the entries.
    const qint64 before = residentBytes();
    std::optional<ClipboardHistoryStore> kept;
    for (auto _ : state) {
        ClipboardHistoryFile::Loaded loaded
            = ClipboardHistoryFile::load(folder, QDateTime::currentDateTimeUtc());
        // The store outlives the loop so that the memory figure at the end includes one loaded
        // history. emplace() destroys the previous pass's store before it builds the next.
        kept.emplace(std::move(loaded.entries));
        benchmark::DoNotOptimize(kept->entries().size());
    }
    state.counters["entries"] = double(kept->entries().size());
    state.counters["residentGrowthMiB"] = double(residentBytes() - before) / (1024.0 * 1024.0);
}

void LoadFullHistory(benchmark::State& state)
{
    loadHistory(state, fullHistory());
}
BENCHMARK(LoadFullHistory)->Unit(benchmark::kMillisecond);

void LoadFullHistoryOfLargestTexts(benchmark::State& state)
{
    loadHistory(state, largestTexts());
}
// With a fixed count the library does not call the function again with growing iteration counts,
// each of which would build and write the 200 texts anew.
BENCHMARK(LoadFullHistoryOfLargestTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

void SearchKeystroke(benchmark::State& state)
{
    const ClipboardHistoryStore store(fullHistory());
    // One query per pass in turn, so the reported time is an average over the seven, from a single
    // letter to longer and non-ASCII terms.
    const QStringList queries = { "m", "me", "mee", "meet", "café", "会议", "3e" };
    qsizetype found = 0;
    int i = 0;
    for (auto _ : state)
        found += store.filtered(queries[i++ % queries.size()]).size();
    benchmark::DoNotOptimize(found);
}
BENCHMARK(SearchKeystroke)->Unit(benchmark::kMicrosecond);

// The work queue's share of a 4K screenshot copy: measure, hash, write the file.
void RecordLargeImageOnWorkQueue(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray png = screenshot4K();
    const ClipboardImageProcessor processor = ClipboardImageProcessor::live();
    const ClipboardImageAssetWriter writer = ClipboardImageAssetWriter::live();
    // Made before the loop so that creating the folder is not timed.
    QDir().mkpath(dir.filePath("clipboard-history-assets"));
    for (auto _ : state) {
        const std::optional<ClipboardProcessedImage> processed
            = processor.process(png, ClipboardImageFormat::png);
        const QString destination = dir.filePath(processed->relativePath());
        QFile::remove(destination); // a first copy, not a repeat
        benchmark::DoNotOptimize(writer.write(*processed, destination));
    }
    state.counters["pngMiB"] = double(png.size()) / (1024.0 * 1024.0);
}
BENCHMARK(RecordLargeImageOnWorkQueue)->Unit(benchmark::kMillisecond);

// The main thread's share: one store operation and one snapshot of a full history.
void RecordImageOnMainThread(benchmark::State& state)
{
    ClipboardHistoryStore store(fullHistory());
    int i = 0;
    for (auto _ : state) {
        // A new hash on each pass, such as 62 times f followed by 12, so each one records a new
        // image and not a repeat. The store carries over from pass to pass.
        const QString sha = QString::number(i++).rightJustified(64, QLatin1Char('f'));
        store.recordImage(ClipboardImageAsset::make("clipboard-history-assets/" + sha + ".png", 3840, 2160,
                              3'000'000, sha, "public.png"),
            "Image 3840x2160 PNG", sha, QDateTime::currentDateTimeUtc());
        // Built inside the timed loop because copying out the entries and collecting the
        // referenced paths belong to the cost measured here. i was already raised above, so
        // revisions start at 1.
        const ClipboardPersistenceSnapshot snapshot { quint64(i), store.entries(),
            store.referencedImageRelativePaths() };
        benchmark::DoNotOptimize(snapshot.entries.size());
    }
}
BENCHMARK(RecordImageOnMainThread)->Unit(benchmark::kMicrosecond);

void ThumbnailOf4KScreenshot(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.png");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(screenshot4K());
    file.close();
    // Results come back through the event loop of the main thread.
    static int argc = 1;
    static char name[] = "bench";
    // QCoreApplication keeps using argc and argv after construction, so they are static like the
    // application itself. The library may call this function several times, while a process can
    // hold just one application object.
    static char* argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
    for (auto _ : state) {
        ClipboardImagePreviewLoader loader; // a fresh cache each time
        bool done = false;
        // The callback writes to a local of this pass, so the pass must not end before it has run;
        // the wait below ensures that. An empty result ends the wait as well.
        loader.load(path, "k", 72, 1 << 30, [&done](std::optional<QImage>) { done = true; });
        // WaitForMoreEvents sleeps until an event arrives instead of spinning, and the flag is
        // tested again after each batch.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
BENCHMARK(ThumbnailOf4KScreenshot)->Unit(benchmark::kMillisecond);

} // namespace
