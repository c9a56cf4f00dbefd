// How long freezing every display takes, and the capture service's share of a capture before the
// overlay shows: freeze plus window list handed to an overlay that answers at once; and the look
// for open menus that the menu pre-freeze makes after every button release. Needs an X display;
// bench/capture-freeze.sh starts a 3840x2160 Xvfb for it.
#include "core/capture/CaptureOverlayPresenting.h"
#include "core/execution/ScreenCaptureContext.h"
#include "core/execution/ScreenCaptureTool.h"
#include "platform/x11/X11DisplayFreezer.h"
#include "platform/x11/X11TransientWindowInventory.h"
#include "platform/x11/X11WindowList.h"

#include <QEventLoop>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace quorvel;

namespace {

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_capture_freeze";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
    return app;
}

// One freezer per way for all repetitions, as the application keeps one: the first freeze
// attaches the shared segment, the later ones fill it again.
void freeze(benchmark::State& state, bool sharedMemory)
{
    application();
    static X11DisplayFreezer withSharedMemory;
    static X11DisplayFreezer plain;
    X11DisplayFreezer& freezer = sharedMemory ? withSharedMemory : plain;
    freezer.setSharedMemoryAllowed(sharedMemory);
    qint64 pixels = 0;
    for (auto _ : state) {
        const CaptureDisplaySnapshotSet set = freezer.captureCurrentDisplays();
        pixels = set.snapshots.first().image.width() * qint64(set.snapshots.first().image.height());
        benchmark::DoNotOptimize(set.snapshots.first().image.constBits());
    }
    state.counters["pixels"] = double(pixels);
    state.counters["shm"] = freezer.usedSharedMemory() ? 1 : 0;
}

void freezeSharedMemory(benchmark::State& state)
{
    freeze(state, true);
}
void freezePlain(benchmark::State& state)
{
    freeze(state, false);
}

// Cancels at once, having seen what it was given.
class ImmediateOverlay final : public CaptureOverlayPresenting {
public:
    explicit ImmediateOverlay(std::chrono::steady_clock::time_point* shownAt)
        : m_shownAt(shownAt)
    {
    }
    void beginOverlay(const CaptureOverlayRequest& request, Completion completion) override
    {
        *m_shownAt = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(request.windowCandidates.size());
        completion(std::nullopt);
    }

private:
    std::chrono::steady_clock::time_point* m_shownAt;
};

// Every answer the application would give left at its default, but an overlay that shows at once.
class ImmediateOverlayContext final : public ScreenCaptureContext {
public:
    explicit ImmediateOverlayContext(std::chrono::steady_clock::time_point* shownAt)
        : m_shownAt(shownAt)
    {
    }
    std::unique_ptr<CaptureOverlayPresenting> makeOverlay() override
    {
        return std::make_unique<ImmediateOverlay>(m_shownAt);
    }

private:
    std::chrono::steady_clock::time_point* m_shownAt;
};

void requestToOverlay(benchmark::State& state)
{
    application();
    static auto freezer = std::make_shared<X11DisplayFreezer>();
    std::chrono::steady_clock::time_point shownAt;
    ScreenCaptureTool::Collaborators c;
    c.captureSnapshots = [] { return freezer->captureCurrentDisplays(); };
    c.windowCandidates = [] { return X11WindowList().windowCandidates(); };
    ScreenCaptureTool tool(c, std::make_shared<ImmediateOverlayContext>(&shownAt));
    for (auto _ : state) {
        QEventLoop loop;
        const std::chrono::steady_clock::time_point requested = std::chrono::steady_clock::now();
        const std::unique_ptr<ScreenCaptureSelection> selection = tool.select({});
        QObject::connect(selection.get(), &ScreenCaptureSelection::cancelled, &loop, &QEventLoop::quit);
        QObject::connect(selection.get(), &ScreenCaptureSelection::failed, &loop, &QEventLoop::quit);
        selection->start();
        loop.exec();
        state.SetIterationTime(std::chrono::duration<double>(shownAt - requested).count());
    }
}

// The window list with owners, stacking bands and the active window's process.
void transientWindowLookup(benchmark::State& state)
{
    application();
    const X11TransientWindowInventory inventory;
    qsizetype windows = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(inventory.currentWindowIDs());
        windows = inventory.windows().size();
    }
    state.counters["windows"] = double(windows);
}

} // namespace

BENCHMARK(transientWindowLookup)
    ->Iterations(1)
    ->Repetitions(50)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(freezeSharedMemory)->Iterations(1)->Repetitions(20)->Unit(benchmark::kMillisecond);
BENCHMARK(freezePlain)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(requestToOverlay)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
