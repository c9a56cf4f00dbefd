// The resource window on the main thread: a sample applied to its rows, and its first paint.
#include "app/status/MemoryManagementWindowController.h"
#include "core/appmemory/ApplicationMemoryService.h"

#include "OffscreenApplication.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// A window whose service never samples by itself: the benchmark hands it the samples.
struct Window {
    // Not owned: the controller holds the service, so this pointer is good only as long as the
    // controller lives.
    ApplicationMemoryService* service = nullptr;
    std::unique_ptr<MemoryManagementWindowController> controller;

    Window()
    {
        // The interval is an hour and the readers return empty lists, so real processes of the
        // machine never enter the figures.
        auto owned = std::make_unique<ApplicationMemoryService>(3600.0,
            ApplicationMemoryReaders { [] { return QList<ApplicationMemoryCandidate>(); },
                [](const QList<ApplicationMemoryCandidate>&) {
                    return QList<ApplicationProcessFootprint>();
                } },
            QStringLiteral("ombril"));
        // Taken before the move below, which leaves the unique pointer empty.
        service = owned.get();
        controller = std::make_unique<MemoryManagementWindowController>(
            MemoryManagementWindowController::Dependencies {
                .service = std::move(owned),
                .requestNormalQuit = [](const QString&) { return ApplicationQuitRequestOutcome::rejected(); },
                .iconFor = {},
            });
    }
};

// Sixty applications, the rows of a busy desktop; each sample changes every figure.
QList<ApplicationMemoryRecord> sample(int round)
{
    QList<ApplicationMemoryRecord> records;
    for (int i = 0; i < 60; ++i) {
        // In round 1, application 5 gets process 1005 and 6 MiB, (5 + 1) << 20. The flag is false
        // for every seventh application, starting with the first.
        records.append({ QStringLiteral("Application %1").arg(i), QStringLiteral("app%1").arg(i),
            QStringLiteral("/usr/share/applications/app%1.desktop").arg(i), { 1000 + i },
            std::uint64_t(i + round) << 20, i % 7 != 0, std::uint64_t(round) * 1000000 });
    }
    return records;
}

// One window stays open for the whole run, so this times updates of existing rows, not their
// creation.
void applySample(benchmark::State& state)
{
    ensureOffscreenApplication();
    Window window;
    window.controller->show(std::nullopt, StatsMetric::memory);
    int round = 0;
    for (auto _ : state) {
        // The round goes up before each use, so no sample equals the one before it and the window
        // cannot skip the update as unchanged.
        window.service->onSnapshot(sample(++round));
        // Delivers the events the update has posted, so that deferred work counts in its own
        // iteration and does not pile up.
        QApplication::sendPostedEvents();
    }
}
BENCHMARK(applySample)->Unit(benchmark::kMillisecond);

// Times a window's whole life: building, showing, first sample, painting and destruction all lie
// inside the loop.
void firstPaint(benchmark::State& state)
{
    ensureOffscreenApplication();
    for (auto _ : state) {
        Window window;
        window.controller->show(std::nullopt, StatsMetric::memory);
        window.service->onSnapshot(sample(1));
        // grab() paints the window at once into a pixmap, without waiting for a paint event.
        benchmark::DoNotOptimize(window.controller->grab());
    }
}
BENCHMARK(firstPaint)->Unit(benchmark::kMillisecond);

} // namespace
