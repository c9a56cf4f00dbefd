#include "support/FileContents.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>

// The recording built-in in the real ombril: a key starts it; quitting through the quit gate
// stops it, and even a killed process leaves a movie that plays.
using namespace x11kit;

namespace {

const QByteArray recordBinding
    = R"([{"directKey": "r", "globalTrigger": true, "id": "record", "kind": "builtInAction",
    "subtitle": "", "target": "startScreenRecording", "title": "Record Screen", "trigger": ""}])";

// Presses the record key and starts from the confirm panel with Return.
bool pressRecordAndConfirm()
{
    key(QStringLiteral("super+r"));
    quint32 confirm = 0;
    if (!waitFor([&] { return (confirm = windowTitled(QStringLiteral("RecordingConfirm"))) != 0; }))
        return false;
    if (!activate(confirm))
        return false;
    key(QStringLiteral("Return"));
    return waitFor([] { return windowTitled(QStringLiteral("RecordingHUD")) != 0; });
}

// Starts ombril saving into its "videos" folder with this after-save action and output format,
// starts a recording and waits until the movie holds its first fragment; the movie's path, or
// empty with a test failure.
QString startRecording(
    OmbrilLauncher& ombril, const QByteArray& afterAction = "openFile", const QByteArray& format = "mp4")
{
    const QString folder = ombril.file(QStringLiteral("videos"));
    EXPECT_TRUE(QDir().mkpath(folder));
    ombril.writeBindings(recordBinding);
    ombril.writePreferences(QByteArray(R"({"QuorvelRecordingAfterAction": ")") + afterAction
        + R"(", "QuorvelRecordingOutputFormat": ")" + format + R"(", "QuorvelRecordingSaveDirectory": ")"
        + folder.toUtf8() + "\"}");
    ombril.logOpenedUrls();
    ombril.acceptSyntheticModifiers();
    if (!ombril.start()) {
        ADD_FAILURE() << ombril.log().toStdString();
        return {};
    }
    EXPECT_TRUE(pressRecordAndConfirm()) << ombril.log().toStdString();
    QString movie;
    // The header comes first, then a fragment ("moof") every second.
    const bool fragmentWritten = waitFor([&] {
        const QFileInfoList files = QDir(folder).entryInfoList(
            { QStringLiteral("Ombril Recording *.") + QString::fromLatin1(format == "gif" ? "mov" : "mp4") },
            QDir::Files);
        movie = files.size() == 1 ? files.first().filePath() : QString();
        return !movie.isEmpty() && fileContents(movie).contains("moof");
    });
    EXPECT_TRUE(fragmentWritten) << ombril.log().toStdString();
    return fragmentWritten ? movie : QString();
}

QByteArray probeVideo(const QString& movie)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
            QStringLiteral("stream=codec_name,width,height"), QStringLiteral("-of"),
            QStringLiteral("default=nw=1"), movie });
    ffprobe.waitForFinished(30000);
    return ffprobe.readAllStandardOutput();
}

class RecordingBuiltIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
            GTEST_SKIP() << "ffprobe is needed";
    }
};

} // namespace

TEST_F(RecordingBuiltIn, QuittingStopsTheRecordingAndKeepsAMovieOfTheScreen)
{
    OmbrilLauncher ombril;
    const QString movie = startRecording(ombril);
    ASSERT_FALSE(movie.isEmpty());
    ::kill(static_cast<pid_t>(ombril.process().processId()), SIGHUP);
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(ombril.process()), 0) << ombril.log().toStdString();
    const QByteArray probed = probeVideo(movie);
    EXPECT_TRUE(probed.contains("codec_name=h264\nwidth=1280\nheight=800")) << probed.toStdString();
    // The closing random-access index is written only when the movie is finished.
    EXPECT_TRUE(fileContents(movie).contains("mfra"));
    // The after-save action opened it.
    EXPECT_EQ(ombril.opened(QUrl::fromLocalFile(movie).toEncoded()), 1);
}

TEST_F(RecordingBuiltIn, AKilledProcessLeavesAMovieThatPlaysUpToItsLastFragment)
{
    OmbrilLauncher ombril;
    const QString movie = startRecording(ombril);
    ASSERT_FALSE(movie.isEmpty());
    ::kill(static_cast<pid_t>(ombril.process().processId()), SIGKILL);
    ombril.process().waitForFinished();
    EXPECT_TRUE(probeVideo(movie).contains("codec_name=h264"));
}

TEST_F(RecordingBuiltIn, AGifRecordingLeavesOnlyTheGifAndItsChipOpensIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty())
        GTEST_SKIP() << "identify is needed";
    OmbrilLauncher ombril;
    const QString movie = startRecording(ombril, "notifyOnly", "gif");
    ASSERT_FALSE(movie.isEmpty());
    // The record key again stops it.
    key(QStringLiteral("super+r"));
    const QString folder = QFileInfo(movie).path();
    QStringList files;
    ASSERT_TRUE(waitFor([&] {
        files = QDir(folder).entryList(QDir::Files);
        return files.size() == 1 && files.first().endsWith(QStringLiteral(".gif"));
    })) << files.join(u',').toStdString()
        << ombril.log().toStdString();
    const QString gif = QDir(folder).filePath(files.first());
    const QByteArray frames
        = runTool(QStringLiteral("identify"), { QStringLiteral("-format"), QStringLiteral("%T %w\n"), gif })
              .output;
    EXPECT_TRUE(frames.startsWith("8 800\n")) << frames.toStdString();
    EXPECT_TRUE(runTool(QStringLiteral("identify"), { QStringLiteral("-verbose"), gif })
                    .output.contains("Iterations: 0"));
    // Nothing was opened by the after-save action; the chip's click opens the GIF.
    EXPECT_EQ(ombril.opened(QUrl::fromLocalFile(gif).toEncoded()), 0);
    quint32 chip = 0;
    ASSERT_TRUE(waitFor([&] { return (chip = windowTitled(QStringLiteral("RecordingSavedChip"))) != 0; }));
    QRect geometry;
    for (const QString& line :
        xdotool({ QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(chip) })
            .split(u'\n')) {
        const QStringList pair = line.split(u'=');
        if (pair.size() != 2)
            continue;
        if (pair[0] == u"X")
            geometry.moveLeft(pair[1].toInt());
        else if (pair[0] == u"Y")
            geometry.moveTop(pair[1].toInt());
        else if (pair[0] == u"WIDTH")
            geometry.setWidth(pair[1].toInt());
        else if (pair[0] == u"HEIGHT")
            geometry.setHeight(pair[1].toInt());
    }
    clickAt(geometry.center(), 1);
    EXPECT_TRUE(waitFor([&] { return ombril.opened(QUrl::fromLocalFile(gif).toEncoded()) == 1; }));
    EXPECT_TRUE(waitFor([] { return windowTitled(QStringLiteral("RecordingSavedChip")) == 0; }));
}
