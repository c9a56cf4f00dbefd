#include "platform/x11/X11DisplayFreezer.h"
#include "support/FileContents.h"
#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"
#include "x11/shell/TrayWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

// The recording built-ins in the real ombril: a key starts one; quitting through the quit gate
// stops it, and even a killed process leaves a movie that plays. A region is dragged in the
// capture overlay.
using namespace x11kit;

namespace {

const QByteArray recordBinding
    = R"([{"directKey": "r", "globalTrigger": true, "id": "record", "kind": "builtInAction",
    "subtitle": "", "target": "startScreenRecording", "title": "Record Screen", "trigger": ""},
    {"directKey": "g", "globalTrigger": true, "id": "record-region", "kind": "builtInAction",
    "subtitle": "", "target": "startRegionScreenRecording", "title": "Record Region", "trigger": ""}])";

bool overlayShown()
{
    return !windows(
        { QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Capture overlay$") })
                .isEmpty();
}

// Starts from the confirm panel with Return.
bool confirmRecording()
{
    quint32 confirm = 0;
    if (!waitFor([&] { return (confirm = windowTitled(QStringLiteral("RecordingConfirm"))) != 0; }))
        return false;
    if (!activate(confirm))
        return false;
    key(QStringLiteral("Return"));
    return waitFor([] { return windowTitled(QStringLiteral("RecordingHUD")) != 0; });
}

// Starts ombril saving into its "videos" folder with this after-save action and output format;
// the folder, or empty with a test failure.
QString startOmbril(OmbrilLauncher& ombril, const QByteArray& afterAction, const QByteArray& format)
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
    return folder;
}

// Waits until the one movie in `folder` holds its first fragment; its path, or empty with a test
// failure.
QString firstFragment(OmbrilLauncher& ombril, const QString& folder, const QByteArray& format = "mp4")
{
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

// Starts ombril as startOmbril does, starts a recording with the record key and waits for its
// first fragment.
QString startRecording(
    OmbrilLauncher& ombril, const QByteArray& afterAction = "openFile", const QByteArray& format = "mp4")
{
    const QString folder = startOmbril(ombril, afterAction, format);
    if (folder.isEmpty())
        return {};
    key(QStringLiteral("super+r"));
    EXPECT_TRUE(confirmRecording()) << ombril.log().toStdString();
    return firstFragment(ombril, folder, format);
}

// Presses the region record key and waits for the overlay.
bool openRegionOverlay()
{
    key(QStringLiteral("super+g"));
    return waitFor(overlayShown);
}

// Blue over the whole screen but for a green rectangle: what a region recording must show.
class RegionWindow final : public QWidget {
public:
    explicit RegionWindow(const QRect& region)
        : m_region(region)
    {
        setWindowTitle(QStringLiteral("recording-test-region"));
        setWindowFlag(Qt::FramelessWindowHint);
        setGeometry(0, 0, 1280, 800);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 255));
        painter.fillRect(m_region, QColor(0, 255, 0));
    }

private:
    QRect m_region;
};

// The colour at (x, y) of the movie's first frame, as "#rrggbb", roughly: each channel rounded
// to 0 or 255, since the encoder blurs the rest.
QString firstFrameColour(const QString& movie, int width, int x, int y)
{
    const QByteArray rgb = runTool(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), movie,
            QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
            QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
            QStringLiteral("-") })
                               .output;
    const qsizetype at = (qsizetype(y) * width + x) * 3;
    if (rgb.size() < at + 3)
        return {};
    const auto channel = [&](int i) { return quint8(rgb[at + i]) >= 128 ? 255 : 0; };
    return QColor(channel(0), channel(1), channel(2)).name();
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

TEST_F(RecordingBuiltIn, QuittingDuringALongGifExportWaitsForAValidGifAndRemovesTheMovie)
{
    if (QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty())
        GTEST_SKIP() << "identify is needed";
    OmbrilLauncher ombril;
    const QString movie = startRecording(ombril, "notifyOnly", "gif");
    ASSERT_FALSE(movie.isEmpty());
    // Twenty seconds of movie take longer to convert than any fixed exit bound would allow.
    ASSERT_TRUE(waitFor([&] { return fileContents(movie).count("moof") >= 20; }, 60000));
    QProcess& app = ombril.process();
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    // A second quit during the wait is ignored.
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    ASSERT_TRUE(waitFor([&] { return app.state() == QProcess::NotRunning; }, 180000));
    EXPECT_EQ(app.exitCode(), 0);
    const QByteArray log = ombril.log();
    EXPECT_FALSE(log.contains("took too long")) << log.toStdString();
    const QStringList files = QDir(QFileInfo(movie).path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(u',').toStdString();
    ASSERT_TRUE(files.first().endsWith(QStringLiteral(".gif")));
    const ToolRun identified
        = runTool(QStringLiteral("identify"), { QDir(QFileInfo(movie).path()).filePath(files.first()) });
    EXPECT_EQ(identified.exitCode, 0) << identified.errors.toStdString();
    EXPECT_GE(identified.output.count('\n'), 200) << "fewer frames than 20 s at 12 frames a second";
}

TEST_F(RecordingBuiltIn, AQuitDuringAGifExportOnAMachineThatStallsTheMainThreadStillLeavesAValidGif)
{
    if (QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty())
        GTEST_SKIP() << "identify is needed";
    OmbrilLauncher ombril;
    // Longer than the three seconds a stuck main thread is given.
    ombril.set("QUORVEL_QUIT_STALL_SECONDS", QStringLiteral("5"));
    const QString movie = startRecording(ombril, "notifyOnly", "gif");
    ASSERT_FALSE(movie.isEmpty());
    ASSERT_TRUE(waitFor([&] { return fileContents(movie).count("moof") >= 8; }, 60000));
    key(QStringLiteral("super+r"));
    const QDir folder = QFileInfo(movie).dir();
    ASSERT_TRUE(waitFor([&] {
        return !folder.entryList({ QStringLiteral("*.gif") }, QDir::Files).isEmpty();
    })) << ombril.log().toStdString();
    QProcess& app = ombril.process();
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    ASSERT_TRUE(waitFor([&] { return app.state() == QProcess::NotRunning; }, 180000));
    EXPECT_EQ(app.exitCode(), 0);
    const QByteArray log = ombril.log();
    EXPECT_FALSE(log.contains("took too long")) << log.toStdString();
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_EQ(files, QStringList { QFileInfo(movie).completeBaseName() + QStringLiteral(".gif") })
        << files.join(u',').toStdString();
    const ToolRun identified = runTool(QStringLiteral("identify"), { folder.filePath(files.first()) });
    EXPECT_EQ(identified.exitCode, 0) << identified.errors.toStdString();
    EXPECT_GE(identified.output.count('\n'), 80) << "fewer frames than 8 s at 12 frames a second";
}

TEST_F(RecordingBuiltIn, ARegionDraggedInTheOverlayIsRecordedAtItsPlannedSize)
{
    // The rectangle the drag below covers.
    RegionWindow pattern(QRect(100, 100, 301, 151));
    pattern.show();
    ASSERT_TRUE(waitFor([] {
        const QImage root = quorvel::X11DisplayFreezer().captureCurrentDisplays().snapshots.first().image;
        return root.pixelColor(100, 100) == QColor(0, 255, 0) && root.pixelColor(99, 99) == QColor(0, 0, 255);
    }));
    OmbrilLauncher ombril;
    const QString folder = startOmbril(ombril, "notifyOnly", "mp4");
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(openRegionOverlay()) << ombril.log().toStdString();
    // 301 x 151 points, planned down to even pixels.
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100"),
        QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"), QStringLiteral("250"),
        QStringLiteral("200"), QStringLiteral("mousemove"), QStringLiteral("401"), QStringLiteral("251"),
        QStringLiteral("mouseup"), QStringLiteral("1") });
    ASSERT_TRUE(confirmRecording()) << ombril.log().toStdString();
    EXPECT_FALSE(overlayShown());
    const QString movie = firstFragment(ombril, folder);
    ASSERT_FALSE(movie.isEmpty());
    // The region key again stops it.
    key(QStringLiteral("super+g"));
    ASSERT_TRUE(waitFor([] { return windowTitled(QStringLiteral("RecordingSavedChip")) != 0; }))
        << ombril.log().toStdString();
    const QByteArray probed = probeVideo(movie);
    EXPECT_TRUE(probed.contains("codec_name=h264\nwidth=300\nheight=150")) << probed.toStdString();
    // The movie shows the region: green from corner to corner, none of the blue around it.
    for (const QPoint at : { QPoint(2, 2), QPoint(297, 2), QPoint(2, 147), QPoint(150, 75) })
        EXPECT_EQ(firstFrameColour(movie, 300, at.x(), at.y()).toStdString(), "#00ff00")
            << at.x() << "," << at.y();
}

TEST_F(RecordingBuiltIn, EscapeInTheRegionOverlayRecordsNothing)
{
    RegionWindow pattern(QRect(100, 100, 301, 151));
    pattern.show();
    ASSERT_TRUE(waitFor([] {
        const QImage root = quorvel::X11DisplayFreezer().captureCurrentDisplays().snapshots.first().image;
        return root.pixelColor(30, 400) == QColor(0, 0, 255);
    }));
    OmbrilLauncher ombril;
    const QString folder = startOmbril(ombril, "notifyOnly", "mp4");
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(openRegionOverlay()) << ombril.log().toStdString();
    // Without a compositor the overlay shows the screen frozen and dimmed, not a black sheet.
    EXPECT_TRUE(waitFor([] {
        const QColor shown
            = quorvel::X11DisplayFreezer().captureCurrentDisplays().snapshots.first().image.pixelColor(
                30, 400);
        return shown.red() < 40 && shown.green() < 40 && shown.blue() > 60 && shown.blue() < 235;
    }));
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitFor([] { return !overlayShown(); }));
    EXPECT_TRUE(holdsFor(
        [] {
            return windowTitled(QStringLiteral("RecordingConfirm")) == 0
                && windowTitled(QStringLiteral("RecordingHUD")) == 0;
        },
        800));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    // The overlay opens again after a cancel.
    ASSERT_TRUE(openRegionOverlay()) << ombril.log().toStdString();
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitFor([] { return !overlayShown(); }));
}

// The tray menu as the panel's Ctrl+M pops it up: the same menu the tray icon opens, in a place
// the recording's controls never cover.
::testing::AssertionResult openTrayMenuFromThePanel()
{
    // The panel of an earlier opening goes only after the chosen item has run; counted while it
    // still shows, it would hide at this chord rather than show.
    if (!waitFor([] { return windowTitled(QStringLiteral("Ombril")) == 0; }))
        return ::testing::AssertionFailure() << "the panel of the last opening stayed";
    const qsizetype before = traywindows::visibleOmbrilWindows();
    key(QStringLiteral("super+alt+shift+l"));
    if (!waitFor([&] { return traywindows::visibleOmbrilWindows() > before; }))
        return ::testing::AssertionFailure() << "no panel at the chord, " << before << " windows before";
    // As a person does, Ctrl+M is typed once the panel is seen to have the keyboard.
    if (!waitFor([] { return activeWindow() == windowTitled(QStringLiteral("Ombril")); }))
        return ::testing::AssertionFailure() << "the panel never took the focus";
    key(QStringLiteral("ctrl+m"));
    // The panel may give way to the menu as it takes the keyboard: a menu is one more window than
    // before besides the panel, if the panel is still there.
    const auto besidesThePanel = [] {
        return traywindows::visibleOmbrilWindows() - (windowTitled(QStringLiteral("Ombril")) != 0 ? 1 : 0);
    };
    if (!waitFor([&] { return besidesThePanel() > before; }))
        return ::testing::AssertionFailure() << "no menu at Ctrl+M: " << traywindows::visibleOmbrilWindows()
                                             << " windows, " << before << " before";
    return ::testing::AssertionSuccess();
}

// The keys the tray menu shows work while it is open: Ctrl+Alt+P there pauses the recording, which
// then writes nothing more, and in the menu opened again resumes it.
TEST_F(RecordingBuiltIn, CtrlAltPInTheOpenTrayMenuPausesTheRecordingAndResumesIt)
{
    OmbrilLauncher ombril;
    const QString movie = startRecording(ombril);
    ASSERT_FALSE(movie.isEmpty());
    const auto stopsGrowing = [&] {
        const qint64 size = QFileInfo(movie).size();
        return holdsFor([&] { return QFileInfo(movie).size() == size; }, 2500);
    };

    ASSERT_TRUE(openTrayMenuFromThePanel()) << ombril.log().toStdString();
    key(QStringLiteral("ctrl+alt+p"));
    // A fragment every second while it records; none once it is paused.
    EXPECT_TRUE(waitFor(stopsGrowing, 12000)) << ombril.log().toStdString();

    ASSERT_TRUE(openTrayMenuFromThePanel()) << ombril.log().toStdString();
    key(QStringLiteral("ctrl+alt+p"));
    const qint64 paused = QFileInfo(movie).size();
    EXPECT_TRUE(waitFor([&] { return QFileInfo(movie).size() > paused; }));

    ::kill(static_cast<pid_t>(ombril.process().processId()), SIGHUP);
    EXPECT_EQ(OmbrilLauncher::exitCodeOf(ombril.process()), 0) << ombril.log().toStdString();
}

} // namespace
