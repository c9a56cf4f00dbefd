// Recording the whole screen at 30 fps, 5 Mbit/s, x264 preset veryfast: our recorder in process
// against the ffmpeg command-line tool with the same grab, preset and rate control. Run it through
// bench/screen-recording.sh (CPU time) or bench/recording-frame-rate.sh (frames a second at 1080p
// and 4K), which give it a screen with moving content. QUORVEL_BENCH_SECONDS sets the length of
// each recording (default 10). Each movie's frames and length are read back with ffprobe: `fps`
// is the frame rate it achieved, 30 when nothing was lost.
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

// Frames, length and achieved frame rate of a movie, read back with ffprobe.
void movieCounters(benchmark::State& state, const QString& path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
            QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
            QStringLiteral("stream=nb_read_frames:format=duration"), QStringLiteral("-of"),
            QStringLiteral("default=nw=1:nk=1"), path });
    ffprobe.waitForFinished(60000);
    const QList<QByteArray> values = ffprobe.readAllStandardOutput().trimmed().split('\n');
    if (values.size() < 2)
        return;
    const double frames = values[0].toDouble();
    const double seconds = values[1].toDouble();
    state.counters["movie_frames"] = frames;
    state.counters["movie_s"] = seconds;
    state.counters["fps"] = seconds > 0 ? frames / seconds : 0;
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
        movieCounters(state, started.outputPath);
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
                // Frames keep their capture times, as ours do, rather than being repeated to 30 fps.
                QStringLiteral("-fps_mode"), QStringLiteral("passthrough"), QStringLiteral("-y"),
                folder.filePath(QStringLiteral("tool.mp4")) });
        if (!ffmpeg.waitForFinished((recordingSeconds() + 60) * 1000) || ffmpeg.exitCode() != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.counters["cpu_s"] = cpuSeconds(RUSAGE_CHILDREN) - before;
        movieCounters(state, folder.filePath(QStringLiteral("tool.mp4")));
    }
}

} // namespace

BENCHMARK(OurRecorder)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(FfmpegTool)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
