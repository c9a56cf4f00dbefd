#include "platform/media/FfmpegScreenRecorder.h"
#include "platform/media/MonotonicClock.h"
#include "platform/media/PulseAudioCapture.h"
#include "x11/kit/Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

// The recorder with sound from a private PulseAudio server: a null sink playing a sine tone
// stands in for the desktop's sound. Read back with ffprobe and ffmpeg.
using namespace quorvel;
using namespace x11kit;

namespace {

QByteArray soundToolOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAll();
}

struct Track {
    QByteArray codec;
    int sampleRate = 0;
    int channels = 0;
    double start = -1;
    double duration = -1;
};

// The movie's video (0) and audio (1) tracks as ffprobe sees them.
std::array<Track, 2> tracks(const QString& movie)
{
    std::array<Track, 2> found;
    Track* current = nullptr;
    const QByteArray probed = soundToolOutput(QStringLiteral("ffprobe"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
            QStringLiteral("stream=codec_type,codec_name,sample_rate,channels,start_time,duration"),
            QStringLiteral("-of"), QStringLiteral("default=nw=1"), movie });
    for (const QByteArray& line : probed.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        if (key == "codec_name")
            continue;
        if (key == "codec_type")
            current = value == "audio" ? &found[1] : &found[0];
        if (!current)
            continue;
        if (key == "sample_rate")
            current->sampleRate = value.toInt();
        else if (key == "channels")
            current->channels = value.toInt();
        else if (key == "start_time")
            current->start = value.toDouble();
        else if (key == "duration")
            current->duration = value.toDouble();
    }
    // The codec names come first in each block, so read them apart.
    const QByteArray names = soundToolOutput(QStringLiteral("ffprobe"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
            QStringLiteral("stream=codec_name"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), movie });
    const QList<QByteArray> codecs = names.trimmed().split('\n');
    for (std::size_t i = 0; i < found.size() && i < std::size_t(codecs.size()); ++i)
        found[i].codec = codecs[qsizetype(i)].trimmed();
    return found;
}

// The loudest sample of the sound track in dB (0 is full scale), from `from` seconds on for
// `seconds`; -91 for silence or none.
double loudest(const QString& movie, double from = 0, double seconds = 1000)
{
    const QByteArray report = soundToolOutput(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("info"), QStringLiteral("-ss"), QString::number(from),
            QStringLiteral("-t"), QString::number(seconds), QStringLiteral("-i"), movie,
            QStringLiteral("-vn"), QStringLiteral("-af"), QStringLiteral("volumedetect"),
            QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-") });
    const qsizetype at = report.indexOf("max_volume: ");
    return at < 0 ? -91 : report.mid(at + 12, report.indexOf(' ', at + 12) - at - 12).toDouble();
}

// A private PulseAudio server: the desktop plays one tone (440 Hz on the sink "desk"), the
// microphone hears another (880 Hz, either the sink "voice"'s monitor or the source "blocks",
// which delivers two seconds at a time); the sink "quiet" hears nothing.
// The sound track decoded to mono floats at 48 kHz, from the track's start.
std::vector<float> decodedSound(const QString& movie)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), movie, QStringLiteral("-vn"),
            QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("48000"),
            QStringLiteral("-f"), QStringLiteral("f32le"), QStringLiteral("-") });
    ffmpeg.waitForFinished(60000);
    const QByteArray raw = ffmpeg.readAllStandardOutput();
    std::vector<float> samples(static_cast<std::size_t>(raw.size()) / sizeof(float));
    std::memcpy(samples.data(), raw.constData(), samples.size() * sizeof(float));
    return samples;
}

// Where a tone is heard in a sound track, in windows of 20 ms.
struct ToneSpan {
    // Seconds from the track's start to the first window holding the tone; -1 for never.
    double onset = -1;
    // Windows without the tone between the onset and the track's last 100 ms, of all windows.
    int gaps = 0;
    int windows = 0;
};

ToneSpan toneSpan(const std::vector<float>& samples, double hertz)
{
    constexpr std::size_t window = 960;
    constexpr double heard = 0.02;
    constexpr double pi = 3.14159265358979323846;
    ToneSpan span;
    const std::size_t end = samples.size() > 4800 ? samples.size() - 4800 : 0;
    for (std::size_t from = 0; from + window <= end; from += window) {
        // The tone's amplitude in this window (Goertzel, Hann window).
        const double step = 2 * std::cos(2 * pi * hertz / 48000);
        double previous = 0;
        double earlier = 0;
        for (std::size_t i = 0; i < window; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2 * pi * double(i) / double(window));
            const double next = samples[from + i] * hann + step * previous - earlier;
            earlier = previous;
            previous = next;
        }
        const double power = previous * previous + earlier * earlier - step * previous * earlier;
        const bool present = 4 * std::sqrt(std::max(0.0, power)) / window > heard;
        ++span.windows;
        if (present && span.onset < 0)
            span.onset = double(from) / 48000;
        else if (!present && span.onset >= 0)
            ++span.gaps;
    }
    return span;
}

class PrivateSoundServer : public ::testing::Test {
protected:
    static constexpr double desktopTone = 440;
    static constexpr double microphoneTone = 880;

    void SetUp() override
    {
        for (const char* tool : { "pulseaudio", "pactl", "ffprobe", "ffmpeg" }) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is needed";
        }
        ASSERT_TRUE(folder.isValid());
        const QString socket = folder.filePath(QStringLiteral("native"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), folder.path());
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), folder.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("PULSE_STATE_PATH"), folder.filePath(QStringLiteral("state")));
        server.setProcessEnvironment(environment);
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(QStringLiteral("pulseaudio"),
            { QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                QStringLiteral("-F"), QStringLiteral("/dev/null"), QStringLiteral("-L"),
                QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket,
                QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=desk rate=48000"),
                QStringLiteral("-L"), QStringLiteral("module-sine sink=desk frequency=440"),
                QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=voice rate=48000"),
                QStringLiteral("-L"), QStringLiteral("module-sine sink=voice frequency=880"),
                QStringLiteral("-L"),
                QStringLiteral("module-sine-source source_name=blocks rate=48000 frequency=880"),
                QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=quiet rate=48000") });
        ASSERT_TRUE(server.waitForStarted());
        previousServer = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socket).toUtf8());
        const bool answering = waitFor([] {
            QProcess info;
            info.start(QStringLiteral("pactl"), { QStringLiteral("info") });
            return info.waitForFinished(5000) && info.exitCode() == 0;
        });
        ASSERT_TRUE(answering) << server.readAll().toStdString();
        soundToolOutput(
            QStringLiteral("pactl"), { QStringLiteral("set-default-sink"), QStringLiteral("desk") });
        useMicrophone(QStringLiteral("voice.monitor"));
        // Quiet enough that the two tones add up without clipping.
        for (const char* sink : { "desk", "voice" })
            soundToolOutput(QStringLiteral("pactl"),
                { QStringLiteral("set-sink-volume"), QString::fromLatin1(sink), QStringLiteral("-12dB") });
        soundToolOutput(QStringLiteral("pactl"),
            { QStringLiteral("set-source-volume"), QStringLiteral("blocks"), QStringLiteral("-12dB") });
    }

    static void useMicrophone(const QString& source)
    {
        soundToolOutput(QStringLiteral("pactl"), { QStringLiteral("set-default-source"), source });
    }

    void TearDown() override
    {
        if (server.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(server.processId()), SIGTERM);
            server.waitForFinished(5000);
        }
        qputenv("PULSE_SERVER", previousServer);
    }

    ScreenRecorderRequest request() const
    {
        ScreenRecorderRequest r;
        r.folder = folder.path();
        r.fileName = QStringLiteral("Ombril Recording 2026-03-05 14.07.09.mp4");
        r.sourceWidth = r.outputWidth = 320;
        r.sourceHeight = r.outputHeight = 240;
        r.framesPerSecond = 30;
        r.showsCursor = false;
        r.capturesSystemAudio = true;
        return r;
    }

    static void record(int milliseconds)
    {
        holdsFor([] { return true; }, milliseconds);
    }

    QTemporaryDir folder;
    QProcess server;
    QByteArray previousServer;
    FfmpegScreenRecorder recorder;
};

class ScreenRecorderSound : public PrivateSoundServer {
protected:
    void SetUp() override
    {
        PrivateSoundServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A null sink first renders two seconds ahead and only settles into short blocks once a
        // reader asks for them; a listener keeps it there, as a real device always is.
        PulseAudioCapture::Callbacks heard;
        heard.samples = [this](PulseAudioCapture::Source, std::int64_t, const float*, std::int64_t frames) {
            heardFrames += frames;
        };
        ASSERT_FALSE(listener.start(true, true, std::move(heard)));
        ASSERT_TRUE(waitFor([this] { return heardFrames > PulseAudioCapture::sampleRate / 2; }));
    }

    void TearDown() override
    {
        listener.stop();
        PrivateSoundServer::TearDown();
    }

    PulseAudioCapture listener;
    std::atomic<std::int64_t> heardFrames { 0 };
};

TEST_F(ScreenRecorderSound, TheDesktopsSoundBecomesAacInStepWithThePicture)
{
    const ScreenRecorderStart started = recorder.start(request());
    ASSERT_FALSE(started.error) << started.error->toStdString();
    EXPECT_FALSE(started.audioUnavailable);
    record(3000);
    ASSERT_FALSE(recorder.stop().error);
    const auto [video, audio] = tracks(started.outputPath);
    EXPECT_EQ(video.codec, "h264");
    EXPECT_EQ(audio.codec, "aac");
    EXPECT_EQ(audio.sampleRate, 48000);
    EXPECT_EQ(audio.channels, 2);
    EXPECT_NEAR(audio.start, video.start, 0.04);
    EXPECT_NEAR(audio.duration, video.duration, 0.04);
    EXPECT_NEAR(video.duration, 3.0, 0.3);
    // The tone is there.
    EXPECT_GT(loudest(started.outputPath), -30.0);
    // From its start: the sound is placed where it was heard, not where it arrived.
    EXPECT_GT(loudest(started.outputPath, 0.1, 0.5), -30.0);
    std::printf("[ figures ] 3 s: video start %.3f duration %.3f, audio start %.3f duration %.3f\n",
        video.start, video.duration, audio.start, audio.duration);
}

TEST_F(ScreenRecorderSound, PauseAndResumeCyclesKeepSoundAndPictureTogether)
{
    const ScreenRecorderStart started = recorder.start(request());
    ASSERT_FALSE(started.error);
    // The time left unpaused, as this side saw it: a busy machine stretches every wait.
    QElapsedTimer running;
    running.start();
    qint64 unpausedMs = 0;
    record(500);
    for (int cycle = 0; cycle < 20; ++cycle) {
        recorder.setPaused(true);
        unpausedMs += running.restart();
        record(100);
        recorder.setPaused(false);
        running.restart();
        record(150);
    }
    unpausedMs += running.elapsed();
    ASSERT_FALSE(recorder.stop().error);
    const auto [video, audio] = tracks(started.outputPath);
    EXPECT_NEAR(audio.start, video.start, 0.04);
    EXPECT_NEAR(audio.duration, video.duration, 0.04);
    // The paused stretches are not in the movie.
    EXPECT_NEAR(video.duration, unpausedMs / 1000.0, 0.25);
    std::printf("[ figures ] 20 pauses: video start %.3f duration %.3f, audio start %.3f duration %.3f\n",
        video.start, video.duration, audio.start, audio.duration);
}

TEST_F(ScreenRecorderSound, WithoutASoundServerThePictureIsRecordedAlone)
{
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + folder.filePath(QStringLiteral("nobody"))).toUtf8());
    const ScreenRecorderStart started = recorder.start(request());
    ASSERT_FALSE(started.error);
    EXPECT_TRUE(started.audioUnavailable);
    record(500);
    ASSERT_FALSE(recorder.stop().error);
    const auto [video, audio] = tracks(started.outputPath);
    EXPECT_EQ(video.codec, "h264");
    EXPECT_TRUE(audio.codec.isEmpty());
}

TEST_F(ScreenRecorderSound, AChangedDefaultDeviceIsFollowedWhileRecording)
{
    ScreenRecorderRequest asked = request();
    asked.capturesMicrophone = true;
    const ScreenRecorderStart started = recorder.start(asked);
    ASSERT_FALSE(started.error);
    EXPECT_FALSE(started.microphoneUnavailable);
    record(1500);
    // The microphone is now a source that hears nothing; the desktop's tone goes on.
    soundToolOutput(
        QStringLiteral("pactl"), { QStringLiteral("set-default-source"), QStringLiteral("quiet.monitor") });
    record(2000);
    ASSERT_FALSE(recorder.stop().error);
    const auto [video, audio] = tracks(started.outputPath);
    EXPECT_NEAR(audio.duration, video.duration, 0.04);
    const double bothTones = loudest(started.outputPath, 0.2, 1.0);
    const double desktopAlone = loudest(started.outputPath, 2.5, 0.8);
    EXPECT_GT(desktopAlone, -30.0);
    EXPECT_GT(bothTones, desktopAlone + 3.0) << bothTones << " " << desktopAlone;
}

// Both sound sources from a server that was idle until the recording began: a null sink's monitor
// (its first sound comes up to two seconds after it is opened) and a source that delivers two
// seconds at a time.
class ScreenRecorderBothSources : public PrivateSoundServer,
                                  public ::testing::WithParamInterface<const char*> { };

TEST_P(ScreenRecorderBothSources, BothAreHeardFromTheFirstHalfSecondInStepWithThePicture)
{
    useMicrophone(QString::fromLatin1(GetParam()));
    ScreenRecorderRequest asked = request();
    asked.capturesMicrophone = true;
    const ScreenRecorderStart started = recorder.start(asked);
    ASSERT_FALSE(started.error) << started.error->toStdString();
    EXPECT_FALSE(started.microphoneUnavailable);
    record(3000);
    ASSERT_FALSE(recorder.stop().error);
    const auto [video, audio] = tracks(started.outputPath);
    EXPECT_NEAR(audio.start, video.start, 0.04);
    EXPECT_NEAR(audio.duration, video.duration, 0.04);
    const std::vector<float> sound = decodedSound(started.outputPath);
    const ToneSpan desktop = toneSpan(sound, desktopTone);
    const ToneSpan microphone = toneSpan(sound, microphoneTone);
    for (const ToneSpan& span : { desktop, microphone }) {
        EXPECT_GE(span.onset, 0.0);
        EXPECT_LT(span.onset, 0.5);
        // Heard throughout (a window or two may fall short of the threshold on a busy machine).
        EXPECT_LE(span.gaps, 2) << span.windows << " windows";
    }
    std::printf("[ figures ] %s: video %.3f s from %.3f, audio %.3f s from %.3f; desktop from %.2f s "
                "(%d gaps), microphone from %.2f s (%d gaps)\n",
        GetParam(), video.duration, video.start, audio.duration, audio.start, desktop.onset, desktop.gaps,
        microphone.onset, microphone.gaps);
}

INSTANTIATE_TEST_SUITE_P(Sources, ScreenRecorderBothSources, ::testing::Values("voice.monitor", "blocks"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param).substr(0, 5); });

// A reader starved for longer than the server keeps sound for (about 10.9 s of stereo floats):
// the server drops about two seconds without a word to a record stream, and the samples after
// the break must be placed when they were recorded, not where the count from before it would put
// them.
TEST_F(PrivateSoundServer, SoundDroppedForAStarvedReaderLeavesNoLastingOffset)
{
    PulseAudioCapture capture;
    std::atomic<bool> starved { false };
    std::atomic<std::int64_t> framesAfter { 0 };
    std::atomic<std::int64_t> lastOffset { 0 };
    PulseAudioCapture::Callbacks callbacks;
    callbacks.samples = [&](PulseAudioCapture::Source, std::int64_t at, const float*, std::int64_t frames) {
        // The first block holds up the sound server's thread: that is the starving.
        if (!starved.exchange(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(13000));
        framesAfter += frames;
        // How long before it arrived the block's last sample is said to have been recorded.
        lastOffset = monotonicNanoseconds() - (at + frames * 1'000'000'000LL / PulseAudioCapture::sampleRate);
    };
    ASSERT_FALSE(capture.start(false, true, std::move(callbacks)));
    // What the server kept, then two seconds read as they come.
    EXPECT_TRUE(waitFor([&] { return framesAfter > 13 * PulseAudioCapture::sampleRate; }, 30000));
    capture.stop();
    const double offset = double(lastOffset) / 1e9;
    EXPECT_LT(std::abs(offset), 1.0) << offset;
    std::printf(
        "[ figures ] after a 13 s starved reader: the last block was recorded %.3f s before it arrived\n",
        offset);
}

TEST_F(ScreenRecorderSound, AMicrophoneThatFallsQuietIsReportedAndTheRecordingGoesOn)
{
    std::atomic<int> quietMicrophone { 0 };
    std::atomic<int> quietDesktop { 0 };
    recorder.setSoundQuietHandler([&](RecordingSoundSource source) {
        ++(source == RecordingSoundSource::microphone ? quietMicrophone : quietDesktop);
    });
    ScreenRecorderRequest asked = request();
    asked.capturesMicrophone = true;
    const ScreenRecorderStart started = recorder.start(asked);
    ASSERT_FALSE(started.error);
    record(500);
    EXPECT_EQ(quietMicrophone, 0);
    // The microphone's device stops delivering anything.
    soundToolOutput(QStringLiteral("pactl"),
        { QStringLiteral("suspend-sink"), QStringLiteral("voice"), QStringLiteral("1") });
    EXPECT_TRUE(waitFor([&] { return quietMicrophone > 0; }, 5000));
    record(300);
    ASSERT_FALSE(recorder.stop().error);
    EXPECT_EQ(quietMicrophone, 1);
    EXPECT_EQ(quietDesktop, 0);
    const auto [video, audio] = tracks(started.outputPath);
    EXPECT_NEAR(audio.duration, video.duration, 0.04);
}

} // namespace
