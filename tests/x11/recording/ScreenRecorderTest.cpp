/*
 * Records parts of a live X11 screen to MP4 and checks the movies from outside, by running ffprobe
 * for stream facts and ffmpeg for raw pixels. The fixture paints the root window plain red, so a
 * sampled pixel shows whether screen content reached the movie. Most tests follow one path: build
 * a request, start, let real time pass, stop, then inspect the file at the path that start
 * returned. Probing comes after stop, once the recording has ended and its final frame counts are
 * known. Expected lengths and counts rest on wall-clock time at 30 frames per second, hence the
 * tolerances.
 */
#include "platform/media/FfmpegScreenRecorder.h"
#include "x11/kit/Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

// The real grabber and writer on the session's Xvfb screen (1280 × 800), read back with ffprobe
// and ffmpeg.
using namespace quorvel;
using namespace x11kit;

namespace {

constexpr int screenWidth = 1280;
constexpr int screenHeight = 800;

// Blocks for at most 30 seconds and hands back standard output alone. A program that cannot start
// yields an empty array, which then fails the caller's content checks.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

bool hasTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// "key=value" lines of ffprobe's first video stream and the container.
QByteArray probe(const QString& path)
{
    // -count_frames makes ffprobe decode the stream, so nb_read_frames is a real count and not a
    // header value. nw=1 drops the section wrappers and leaves bare key=value lines.
    return run(QStringLiteral("ffprobe"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
            QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
            QStringLiteral("stream=codec_name,width,height,nb_read_frames:format=format_name,duration"),
            QStringLiteral("-of"), QStringLiteral("default=nw=1"), path });
}

double probedDuration(const QByteArray& probed)
{
    for (const QByteArray& line : probed.split('\n'))
        if (line.startsWith("duration="))
            return line.mid(9).toDouble();
    // No duration line was found; -1 lies outside the tolerance of every length the tests expect.
    return -1;
}

// The RGB colour at (x, y) of the movie's first frame.
QByteArray pixel(const QString& path, int width, int x, int y)
{
    const QByteArray rgb = run(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
            QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
            QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
            QStringLiteral("-") });
    // Raw rgb24 has no header and no row padding, so width must be the movie's own width. For
    // (640, 400) at width 1280 this is (400 * 1280 + 640) * 3 = 1537920.
    const qsizetype at = (static_cast<qsizetype>(y) * width + x) * 3;
    // Output too short to hold the pixel gives an empty array, which near() rejects by its size
    // check.
    return rgb.size() >= at + 3 ? rgb.mid(at, 3) : QByteArray();
}

bool near(const QByteArray& rgb, int r, int g, int b)
{
    // H.264 and the colour conversion around it are lossy, so pure red comes back only
    // approximately. The casts below matter where char is signed: a byte of 255 would otherwise
    // read as -1.
    constexpr int tolerance = 24;
    return rgb.size() == 3 && std::abs(static_cast<unsigned char>(rgb[0]) - r) <= tolerance
        && std::abs(static_cast<unsigned char>(rgb[1]) - g) <= tolerance
        && std::abs(static_cast<unsigned char>(rgb[2]) - b) <= tolerance;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own empty folder
// and its own recorder.
class ScreenRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed assertion in SetUp also keeps the test body from running.
        if (!hasTool("xsetroot") || !hasTool("ffprobe") || !hasTool("ffmpeg"))
            GTEST_SKIP() << "xsetroot, ffprobe and ffmpeg are needed";
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(QProcess::execute(
                      QStringLiteral("xsetroot"), { QStringLiteral("-solid"), QStringLiteral("#ff0000") }),
            0);
    }

    ScreenRecorderRequest request(int x, int y, int width, int height) const
    {
        ScreenRecorderRequest r;
        r.folder = folder.path();
        r.fileName = QStringLiteral("Ombril Recording 2026-03-05 14.07.09.mp4");
        r.sourceX = x;
        r.sourceY = y;
        r.sourceWidth = width;
        r.sourceHeight = height;
        // Output size equals source size, so nothing is scaled and movie pixels map one to one
        // onto screen pixels.
        r.outputWidth = width;
        r.outputHeight = height;
        r.framesPerSecond = 30;
        // A drawn pointer could cover a sampled pixel and change its colour.
        r.showsCursor = false;
        return r;
    }

    // The recording's own length is what is measured here, so the test lets that much time pass.
    static void record(int milliseconds)
    {
        holdsFor([] { return true; }, milliseconds);
    }

    QTemporaryDir folder;
    // Declared after the folder, so it is destroyed first, while the folder still exists.
    FfmpegScreenRecorder recorder;
};

TEST_F(ScreenRecorderTest, TwoSecondsOfTheScreenBecomeAnH264Mp4ShowingItsColour)
{
    const ScreenRecorderStart started = recorder.start(request(0, 0, screenWidth, screenHeight));
    ASSERT_FALSE(started.error) << started.error->toStdString();
    record(2000);
    const ScreenRecorderOutcome outcome = recorder.stop();
    ASSERT_FALSE(outcome.error) << outcome.error->toStdString();
    // Every slot of the two seconds is either written or counted as dropped.
    EXPECT_NEAR(static_cast<double>(outcome.framesWritten + outcome.framesDropped), 60, 4);
    // The sum above allows 56 to 64 slots; this bound also limits how many of them may be drops.
    EXPECT_GE(outcome.framesWritten, 50);
    EXPECT_LE(outcome.framesWritten, 64);

    const QByteArray probed = probe(started.outputPath);
    EXPECT_TRUE(probed.contains("codec_name=h264")) << probed.toStdString();
    EXPECT_TRUE(probed.contains("width=1280\nheight=800")) << probed.toStdString();
    EXPECT_TRUE(probed.contains("format_name=mov,mp4")) << probed.toStdString();
    const QByteArray frames = QByteArray("nb_read_frames=").append(QByteArray::number(outcome.framesWritten));
    EXPECT_TRUE(probed.contains(frames)) << probed.toStdString();
    EXPECT_NEAR(probedDuration(probed), 2.0, 0.3) << probed.toStdString();
    EXPECT_TRUE(near(pixel(started.outputPath, screenWidth, 640, 400), 255, 0, 0));
}

// An encoder that stalls costs frames, not time: each frame keeps the slot of its capture time, so
// the movie lasts as long as the recording did; the empty slots are counted, and the user is told
// while the encoder is still stalled.
TEST_F(ScreenRecorderTest, AStalledEncoderLosesFramesNotTimeAndSaysSoAtOnce)
{
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // The hook blocks on the shared future until the promise is fulfilled, which is what stalls
    // the encoder.
    FfmpegScreenRecorder stalling([released] { released.wait(); });
    std::atomic<bool> told { false };
    stalling.setFramesDroppingHandler([&told] { told = true; });
    const ScreenRecorderStart started = stalling.start(request(0, 0, 320, 240));
    ASSERT_FALSE(started.error) << started.error->toStdString();
    QElapsedTimer clock;
    clock.start();
    // Kept in a variable and asserted only after stop(), because returning here would leave the
    // hook waiting on an unfulfilled promise.
    const bool toldWhileStalled = waitFor([&told] { return told.load(); }, 5000);
    record(1000);
    release.set_value();
    record(1000);
    // The wait for the handler varies in length, so the expected length is measured: 2.5 seconds
    // would mean about 75 slots.
    const double seconds = static_cast<double>(clock.elapsed()) / 1000;
    const ScreenRecorderOutcome outcome = stalling.stop();
    ASSERT_TRUE(toldWhileStalled);
    ASSERT_FALSE(outcome.error) << outcome.error->toStdString();

    // The second recorded during the stall alone spans about 30 slots.
    EXPECT_GE(outcome.framesDropped, 25);
    EXPECT_NEAR(static_cast<double>(outcome.framesWritten + outcome.framesDropped), seconds * 30, 6);
    const QByteArray probed = probe(started.outputPath);
    const QByteArray frames = QByteArray("nb_read_frames=").append(QByteArray::number(outcome.framesWritten));
    EXPECT_TRUE(probed.contains(frames)) << probed.toStdString();
    EXPECT_NEAR(probedDuration(probed), seconds, 0.3) << probed.toStdString();
}

TEST_F(ScreenRecorderTest, ARegionPastTheEdgeKeepsItsSizeAndIsPaddedBlack)
{
    // The region starts at (1180, 740), so only its left 100 columns and top 60 rows lie on the
    // screen. Movie pixel (40, 20) is therefore red, while (160, 100) would be screen point (1340,
    // 840) and is padding.
    const ScreenRecorderStart started
        = recorder.start(request(screenWidth - 100, screenHeight - 60, 200, 120));
    ASSERT_FALSE(started.error) << started.error->toStdString();
    record(500);
    ASSERT_FALSE(recorder.stop().error);
    EXPECT_TRUE(probe(started.outputPath).contains("width=200\nheight=120"));
    EXPECT_TRUE(near(pixel(started.outputPath, 200, 40, 20), 255, 0, 0));
    EXPECT_TRUE(near(pixel(started.outputPath, 200, 160, 100), 0, 0, 0));
}

TEST_F(ScreenRecorderTest, APauseLeavesNoGapInTheMovie)
{
    const ScreenRecorderStart started = recorder.start(request(0, 0, 320, 240));
    ASSERT_FALSE(started.error);
    record(600);
    recorder.setPaused(true);
    record(1500);
    recorder.setPaused(false);
    record(600);
    ASSERT_FALSE(recorder.stop().error);
    // Two stretches of 600 ms make 1.2 seconds; with the pause included it would be 2.7.
    EXPECT_NEAR(probedDuration(probe(started.outputPath)), 1.2, 0.25);
}

TEST_F(ScreenRecorderTest, ATakenNameIsLeftAloneAndTheNextNumberIsUsed)
{
    // Must match the file name set in request(), or there is no collision to test.
    const QString taken
        = QDir(folder.path()).filePath(QStringLiteral("Ombril Recording 2026-03-05 14.07.09.mp4"));
    QFile earlier(taken);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier recording");
    earlier.close();

    const ScreenRecorderStart started = recorder.start(request(0, 0, 320, 240));
    ASSERT_FALSE(started.error);
    EXPECT_EQ(started.outputPath,
        QDir(folder.path()).filePath(QStringLiteral("Ombril Recording 2026-03-05 14.07.09 2.mp4")));
    record(300);
    ASSERT_FALSE(recorder.stop().error);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("an earlier recording"));
}

TEST_F(ScreenRecorderTest, AnAreaOffTheScreenOrAMissingFolderIsRefusedWithoutAFile)
{
    // Starting at x = 1290, the area shares no pixel with the screen, unlike the padded region,
    // which overlaps it.
    const ScreenRecorderStart offScreen = recorder.start(request(screenWidth + 10, 0, 100, 100));
    ASSERT_TRUE(offScreen.error.has_value());
    ScreenRecorderRequest missing = request(0, 0, 100, 100);
    missing.folder = folder.filePath(QStringLiteral("gone"));
    const ScreenRecorderStart noFolder = recorder.start(missing);
    ASSERT_TRUE(noFolder.error.has_value());
    EXPECT_EQ(*noFolder.error, QStringLiteral("No such file or directory"));
    // Also shows that the missing folder was not created, since a subfolder would count as an
    // entry.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

} // namespace
