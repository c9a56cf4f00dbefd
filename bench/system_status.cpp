// What the system-status readers cost: one sample of the statistics sampler on this machine,
// the tray tile's image, an application-memory refresh over a 300-process table, and the
// sampler's own CPU share at 1 Hz over a minute.
#include "core/appmemory/ApplicationMemoryAggregator.h"
#include "core/appmemory/LinuxProcessTable.h"
#include "core/quota/CodexQuotaReader.h"
#include "core/status/StatsTileRenderer.h"
#include "core/status/SystemStatsFormatter.h"
#include "core/status/SystemStatsSampler.h"
#include "core/status/SystemStatsService.h"
#include "platform/proc/LiveSystemStatsReaders.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

using namespace quorvel;

namespace {

// The readers, the sampler and its prime() call all come before the loop, so an iteration times
// one sample() on a sampler that is already running. It is primed with the same scope it then
// samples.
void fastSample(benchmark::State& state)
{
    SystemStatsSampler sampler(LiveSystemStatsReaders::make());
    const auto scope
        = SystemStatsSamplingScope::selected({ StatsMetric::cpu, StatsMetric::memory, StatsMetric::network });
    sampler.prime(scope);
    for (auto _ : state)
        benchmark::DoNotOptimize(sampler.sample(scope));
}
BENCHMARK(fastSample)->Unit(benchmark::kMicrosecond);

// Every reader at once, as on the first sample of a run and every fifth after it.
void fullSampleWithSlowReaders(benchmark::State& state)
{
    const SystemStatsReaders readers = LiveSystemStatsReaders::make();
    const auto scope = SystemStatsSamplingScope::full();
    for (auto _ : state) {
        // A new sampler for each iteration makes every sample the first of its run, the one that
        // takes in the slow readers. The readers are made once outside the loop, while building
        // the sampler counts towards the time.
        SystemStatsSampler sampler(readers);
        benchmark::DoNotOptimize(sampler.sample(scope));
    }
}
BENCHMARK(fullSampleWithSlowReaders)->Unit(benchmark::kMicrosecond);

// Formatting the snapshot into segments happens once, before the loop, so only renderTile() is
// timed, on the same six metrics each time.
void tileRender(benchmark::State& state)
{
    // Qt's fonts need a QGuiApplication; a QCoreApplication alone would not do.
    ensureOffscreenApplication<QGuiApplication>();
    StatsTileRenderer renderer;
    SystemStatsSnapshot snapshot;
    snapshot.cpu = 0.42;
    snapshot.memory = 0.61;
    snapshot.gpu = 0.03;
    snapshot.disk = 0.48;
    snapshot.downBytesPerSecond = 123456;
    snapshot.codexWeekPercent = 0.58;
    const QList<StatsSegment> segments = SystemStatsFormatter::menuBarSegments(snapshot,
        { StatsMetric::cpu, StatsMetric::memory, StatsMetric::gpu, StatsMetric::disk, StatsMetric::network,
            StatsMetric::codex });
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.renderTile(segments, StatsTileDensity::full, std::nullopt));
}
BENCHMARK(tileRender)->Unit(benchmark::kMicrosecond);

// A process table of 300 processes: 10 applications with 5 helpers each, the rest unrelated.
void applicationMemoryRefresh(benchmark::State& state)
{
    QTemporaryDir root;
    QList<ApplicationMemoryCandidate> candidates;
    // Makes one process folder under root, laid out like /proc/PID: four text files and an exe
    // link.
    auto write = [&](int pid, int parent, int application) {
        const QString folder = root.filePath(QString("proc/%1").arg(pid));
        QDir().mkpath(folder);
        auto put = [&](const char* name, const QByteArray& text) {
            QFile file(folder + '/' + name);
            file.open(QIODevice::WriteOnly);
            file.write(text);
        };
        // The parent pid, the fourth field here, differs between processes; the PPid in status is
        // 1 for each of them.
        put("stat",
            QByteArray::number(pid) + " (proc) S " + QByteArray::number(parent)
                + " 1 1 0 -1 4194560 1 0 0 0 1234 567 0 0 20 0 1 0 500 1000 200\n");
        put("status",
            "Name:\tproc\nUmask:\t0022\nState:\tS\nTgid:\t1\nPPid:\t1\nUid:\t1000\t1000\t1000\t1000\nGid:"
            "\t1000\n");
        put("smaps_rollup",
            "00400000-7fff [rollup]\nRss:  10000 kB\nPss:  8000 kB\nPss_Anon: 100 kB\nShared_Clean: 1 kB\n");
        put("cgroup", "0::/user.slice/user-1000.slice/session-2.scope\n");
        // The link may dangle, since a symbolic link needs no existing target. Application 3 gets
        // /usr/bin/app3, the same path its candidate carries below.
        QFile::link(QString("/usr/bin/app%1").arg(application), folder + "/exe");
    };
    int pid = 1000;
    for (int app = 0; app < 10; ++app) {
        // Each application takes six consecutive pids: the first has 1000 for its window and 1001
        // to 1005 for its helpers, the tenth 1054 to 1059.
        const int window = pid++;
        write(window, 1, app);
        // The candidate lists only the window's pid. Its helpers are tied to it in the table by
        // their parent pid and exe link.
        candidates.append({ QString("App %1").arg(app), QString("app%1").arg(app),
            QString("/usr/bin/app%1").arg(app), true, { window } });
        for (int helper = 0; helper < 5; ++helper)
            write(pid++, window, app);
    }
    // Fills pids 1060 to 1299: 240 processes under parent 1, whose exe link matches no candidate.
    while (pid < 1300)
        write(pid++, 1, 99);
    // These are ordinary files in a temporary folder, so the figure leaves out what the kernel
    // spends producing the real /proc entries; the next benchmark includes that.
    const LinuxProcessTable table(root.path(), 1000u, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ApplicationMemoryAggregator::aggregate(candidates, table.footprints(candidates), "self"));
}
BENCHMARK(applicationMemoryRefresh)->Unit(benchmark::kMillisecond);

// This machine's real process table, with this process as the one application.
void applicationMemoryRefreshOnThisMachine(benchmark::State& state)
{
    const LinuxProcessTable table = LinuxProcessTable::live();
    const QList<ApplicationMemoryCandidate> candidates { { "Self", "self", "/self", true,
        { qint32(::getpid()) } } };
    int processes = 0;
    // Only footprints() is timed here, without the aggregation that the 300-process benchmark
    // includes.
    for (auto _ : state)
        benchmark::DoNotOptimize(table.footprints(candidates));
    // Counted after the timed loop, as the folders of /proc whose names are all digits: "1234"
    // counts, "sys" does not. Processes come and go, so this is the table's size at the end, given
    // to put the time in proportion.
    processes = int(QDir("/proc")
                        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                        .filter(QRegularExpression("^[0-9]+$"))
                        .size());
    state.counters["processes"] = processes;
}
BENCHMARK(applicationMemoryRefreshOnThisMachine)->Unit(benchmark::kMillisecond);

// The sampler at 1 Hz for a minute while nothing else runs: the CPU share of one core taken by
// its thread (the wake-up, the readers and the hand-over), and by the whole process.
void samplerAtOneHertzForAMinute(benchmark::State& state, SystemStatsSamplingScope scope)
{
    ensureOffscreenApplication<QGuiApplication>();
    for (auto _ : state) {
        SystemStatsReaders readers = LiveSystemStatsReaders::make();
        // Atomic because the thread that runs the readers writes it and threadCPU() may read it
        // from another. It is declared before the service, so it outlives it.
        std::atomic<pthread_t> samplingThread {};
        // The capture copies the original reader before the assignment replaces it, so the wrapper
        // calls the real reader and not itself. The value passes through unchanged; the wrapper
        // only notes which thread it runs on.
        readers.uptime = [inner = readers.uptime, &samplingThread] {
            samplingThread = pthread_self();
            return inner();
        };
        readers.memoryUsedFraction = [inner = readers.memoryUsedFraction, &samplingThread] {
            samplingThread = pthread_self();
            return inner();
        };
        SystemStatsService service(1.0, readers);
        // Measured from the first snapshot on, so that starting the thread does not count.
        auto threadCPU = [&] {
            // A thread's CPU clock can be read from elsewhere in the process through its clock id.
            // If either call fails, the result is 0 seconds.
            clockid_t clock {};
            timespec used {};
            if (pthread_getcpuclockid(samplingThread.load(), &clock) != 0 || clock_gettime(clock, &used) != 0)
                return 0.0;
            return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
        };
        int snapshots = 0;
        double threadAtFirst = 0;
        service.onSnapshot = [&](const SystemStatsSnapshot&) {
            if (++snapshots == 1)
                threadAtFirst = threadCPU();
        };
        // The process figure starts before start(), so unlike the thread figure it includes
        // starting the thread and the first sample.
        rusage before {};
        getrusage(RUSAGE_SELF, &before);
        service.start(scope);
        QEventLoop loop;
        QTimer::singleShot(61000, &loop, &QEventLoop::quit);
        loop.exec();
        // Read before stop(), because the CPU clock of a thread that has ended can no longer be
        // relied on.
        const double threadSeconds = threadCPU() - threadAtFirst;
        service.stop();
        rusage after {};
        getrusage(RUSAGE_SELF, &after);
        auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        // User and system time together: user going from 0.20 to 0.50 s and system from 0.10 to
        // 0.22 s gives 0.42 s, which over 61 s is about 0.69 percent of a core.
        const double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime)
            - seconds(before.ru_stime);
        state.counters["thread_percent_of_core"] = threadSeconds / 60.0 * 100.0;
        state.counters["process_percent_of_core"] = cpu / 61.0 * 100.0;
        state.counters["snapshots"] = snapshots;
    }
}
// One iteration already lasts 61 seconds. The counters are assigned rather than summed, so they
// hold the figures of that single run.
BENCHMARK_CAPTURE(samplerAtOneHertzForAMinute, tileDefault,
    SystemStatsSamplingScope::selected({ StatsMetric::cpu, StatsMetric::network }))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(samplerAtOneHertzForAMinute, full, SystemStatsSamplingScope::full())
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The session-log reader over 100 files where only the fifth-newest holds a reading.
void codexSessionLogs(benchmark::State& state)
{
    QTemporaryDir root;
    // A line of 447 bytes without any rate limits; 700 of them make about 306 KiB.
    const QByteArray filler
        = QByteArray(R"({"type":"response_item","payload":{"text":")") + QByteArray(400, 'x') + "\"}}\n";
    for (int i = 0; i < 100; ++i) {
        QFile file(root.filePath(QString("s%1.jsonl").arg(i)));
        file.open(QIODevice::WriteOnly);
        for (int line = 0; line < 700; ++line) // about 300 KiB, more than the tail read
            file.write(filler);
        // Written after the filler, so the reading sits at the very end of its file, where a tail
        // read finds it.
        if (i == 4)
            file.write(
                R"({"timestamp":"2026-12-14T10:00:00Z","payload":{"rate_limits":{"limit_id":"codex","primary":{"used_percent":5,"window_minutes":300}}}})"
                "\n");
        file.close();
        // Reopened because setFileTime() needs an open file, and only after close() has flushed
        // the text, as a later write would renew the modification time. ReadWrite keeps the
        // contents, which WriteOnly alone would truncate. File 4 is dated 240 seconds back, behind
        // the four files at 0, 60, 120 and 180.
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60 * i), QFileDevice::FileModificationTime);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CodexQuotaReader::latestSignal(root.path()));
}
BENCHMARK(codexSessionLogs)->Unit(benchmark::kMillisecond);

} // namespace
