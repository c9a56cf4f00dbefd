// Recording the whole screen at 30 fps, 5 Mbit/s, x264 preset veryfast: our recorder in process
// against the ffmpeg command-line tool with the same grab, preset and rate control. Run it through
// bench/screen-recording.sh, which gives it a screen with moving content. QUORVEL_BENCH_SECONDS
// sets the length of each recording (default 10).
#include "platform/media/FfmpegScreenRecorder.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <thread>

namespace {

using namespace quorvel;

double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int recordingSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("QUORVEL_BENCH_SECONDS");
    return seconds > 0 ? seconds : 10;
}

QSize screenSize()
{
    int argc = 1;
    static char name[] = "bench";
    static char* argv[] = { name, nullptr };
    static QGuiApplication application(argc, argv);
    return QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();
}

// With a true argument the desktop's sound is recorded too (bench/screen-recording.sh gives it a
// PulseAudio server playing a tone).
void OurRecorder(benchmark::State& state)
{
    const QSize size = screenSize();
    QTemporaryDir folder;
    for (auto _ : state) {
        FfmpegScreenRecorder recorder;
        ScreenRecorderRequest request;
        request.folder = folder.path();
        request.fileName = QStringLiteral("bench.mp4");
        request.sourceWidth = request.outputWidth = size.width();
        request.sourceHeight = request.outputHeight = size.height();
        request.framesPerSecond = 30;
        request.bitRate = 5'000'000;
        request.capturesSystemAudio = state.range(0) != 0;
        const double before = cpuSeconds(RUSAGE_SELF);
        const ScreenRecorderStart started = recorder.start(request);
        if (started.error || started.audioUnavailable) {
            state.SkipWithError(started.error ? started.error->toStdString().c_str() : "no sound server");
            if (!started.error)
                recorder.stop();
            return;
        }
        // The recording's length is the measured work.
        std::this_thread::sleep_for(std::chrono::seconds(recordingSeconds()));
        const ScreenRecorderOutcome outcome = recorder.stop();
        state.counters["cpu_s"] = cpuSeconds(RUSAGE_SELF) - before;
        state.counters["frames"] = static_cast<double>(outcome.framesWritten);
        state.counters["dropped"] = static_cast<double>(outcome.framesDropped);
        QFile::remove(started.outputPath);
    }
}

void FfmpegTool(benchmark::State& state)
{
    const QSize size = screenSize();
    QTemporaryDir folder;
    for (auto _ : state) {
        const double before = cpuSeconds(RUSAGE_CHILDREN);
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
            { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("x11grab"),
                QStringLiteral("-draw_mouse"), QStringLiteral("1"), QStringLiteral("-framerate"),
                QStringLiteral("30"), QStringLiteral("-video_size"),
                QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), QStringLiteral("-i"),
                qEnvironmentVariable("DISPLAY"), QStringLiteral("-t"), QString::number(recordingSeconds()),
                QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                QStringLiteral("veryfast"), QStringLiteral("-b:v"), QStringLiteral("5M"),
                QStringLiteral("-maxrate"), QStringLiteral("5M"), QStringLiteral("-bufsize"),
                QStringLiteral("5M"), QStringLiteral("-g"), QStringLiteral("30"), QStringLiteral("-bf"),
                QStringLiteral("0"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                QStringLiteral("-y"), folder.filePath(QStringLiteral("tool.mp4")) });
        if (!ffmpeg.waitForFinished((recordingSeconds() + 60) * 1000) || ffmpeg.exitCode() != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.counters["cpu_s"] = cpuSeconds(RUSAGE_CHILDREN) - before;
    }
}

} // namespace

BENCHMARK(OurRecorder)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(FfmpegTool)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
