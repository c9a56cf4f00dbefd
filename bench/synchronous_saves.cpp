// The saves that still run on the caller's (main) thread because the caller hears of a failure at
// once: the bindings, the expiry list and the annotation library, each replacing its files with a
// temporary file, fsync and rename. Beside them, what a preference change costs the thread that
// makes it, its file written behind it. One save per iteration, five repetitions (read the
// median); run beside a disk writer (stress-ng --hdd 2 on other cores) to see what a busy disk
// makes of them.
#include "OffscreenApplication.h"
#include "core/annotation/AnnotationLibrary.h"
#include "core/bindings/BindingStore.h"
#include "core/expiry/ExpiryStore.h"
#include "core/settings/PreferenceFileStore.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// The seeds and sixty bindings of the user's own.
QList<ActionBinding> bindings(int round)
{
    QList<ActionBinding> list = BindingStore::mergingMissingSeedBindings(BindingStore::seedBindings());
    for (int i = 0; i < 60; ++i) {
        ActionBinding binding;
        binding.id = QStringLiteral("folder-%1").arg(i);
        binding.title = QStringLiteral("Project folder %1 (%2)").arg(i).arg(round);
        binding.kind = ActionBindingKind::folder;
        binding.target = QStringLiteral("~/work/projects/%1").arg(i);
        list.append(binding);
    }
    return list;
}

void BindingsSave(benchmark::State& state)
{
    QTemporaryDir dir;
    const BindingStore store(dir.path());
    int round = 0;
    for (auto _ : state)
        store.saveBindings(bindings(++round));
}
BENCHMARK(BindingsSave)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void ExpirySave(benchmark::State& state)
{
    QTemporaryDir dir;
    const ExpiryStore store(dir.path());
    int round = 0;
    for (auto _ : state) {
        QList<TrackedExpiry> items;
        ++round;
        for (int i = 0; i < 20; ++i) {
            TrackedExpiry item;
            item.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
            item.name = QStringLiteral("subscription %1, save %2").arg(i).arg(round);
            item.expiryDate = QDateTime(QDate(2030, 1, 1 + i), QTime(9, 0), Qt::UTC);
            items.append(item);
        }
        store.save(items);
    }
}
BENCHMARK(ExpirySave)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// A 1280 x 800 screenshot-like picture as PNG, a photo-like band keeping it some 400 kB.
QByteArray screenshot()
{
    QImage image(1280, 800, QImage::Format_RGB32);
    image.fill(QColor(40, 44, 52));
    QPainter painter(&image);
    for (int y = 0; y < 800; y += 18)
        painter.fillRect(40 + (y * 7) % 300, y, 400 + (y * 13) % 700, 10, QColor(180, 190 - y % 90, 200));
    painter.end();
    quint32 noise = 1;
    for (int y = 300; y < 400; ++y) {
        for (int x = 0; x < 1280; ++x) {
            noise = noise * 1664525u + 1013904223u;
            image.setPixel(x, y, noise >> 8);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void AnnotationLibrarySave(benchmark::State& state)
{
    QTemporaryDir dir;
    AnnotationLibrary library(QDir(dir.path()).filePath(QStringLiteral("annotation-library")));
    const QByteArray png = screenshot();
    state.counters["png_bytes"] = double(png.size());
    for (auto _ : state)
        (void)library.save(std::nullopt, png, 1280, 800, { AnnotationSize::make(1280, 800), {} },
            AnnotationLibraryEntry::Source::capture);
}
BENCHMARK(AnnotationLibrarySave)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The setter alone: its write goes on behind it (and is waited for outside the timing).
void PreferenceChange(benchmark::State& state)
{
    // The writer's answer comes through the event loop.
    ensureOffscreenApplication<QCoreApplication>();
    QTemporaryDir dir;
    PreferenceFileStore store(QDir(dir.path()).filePath(QStringLiteral("preferences.json")));
    qint64 n = 0;
    for (auto _ : state) {
        store.setString(QStringLiteral("QuorvelSettings"), QStringLiteral("%1 80 1000 640").arg(++n));
        state.PauseTiming();
        QObject context;
        bool written = false;
        store.flush(&context, [&written](const std::optional<QString>&) { written = true; });
        while (!written)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        state.ResumeTiming();
    }
}
BENCHMARK(PreferenceChange)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace
