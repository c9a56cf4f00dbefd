#include "platform/media/FfmpegScreenRecorder.h"
#include "platform/media/PulseAudioCapture.h"
#include "x11/kit/Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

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

class ScreenRecorderSound : public ::testing::Test {
protected:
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
                QStringLiteral("-L"),
                QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket,
                QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=desk rate=48000"),
                QStringLiteral("-L"), QStringLiteral("module-sine sink=desk frequency=440"),
                QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=voice rate=48000"),
                QStringLiteral("-L"), QStringLiteral("module-sine sink=voice frequency=880"),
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
        // The desktop plays one tone, the microphone hears another (a second sink's monitor); the
        // silent sink waits for a test that switches to it.
        soundToolOutput(
            QStringLiteral("pactl"), { QStringLiteral("set-default-sink"), QStringLiteral("desk") });
        soundToolOutput(QStringLiteral("pactl"),
            { QStringLiteral("set-default-source"), QStringLiteral("voice.monitor") });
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
    PulseAudioCapture listener;
    std::atomic<std::int64_t> heardFrames { 0 };
    QByteArray previousServer;
    FfmpegScreenRecorder recorder;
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

} // namespace
