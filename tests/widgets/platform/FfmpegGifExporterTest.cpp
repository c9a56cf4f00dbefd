/*
 * Exports short generated movies to GIF and checks timing, size, looping, naming and failures. A
 * test puts its movie in the fixture's temporary folder and passes it to exportGif with a target
 * path, a maximum width and a frame rate. The result carries either a path without an error or an
 * error with an empty path. Callers must go on with the returned path, since it differs from the
 * requested one when that name is taken.
 */
#include "platform/media/FfmpegGifExporter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The exporter on movies made by the ffmpeg tool, its GIFs read back by ImageMagick's identify.
using namespace quorvel;

namespace {

// Arguments go to the program as a list without a shell, so the spaces in the movie's name need no
// quoting. A tool that cannot start gives empty output, which then fails the caller's comparison.
QByteArray gifToolOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

class FfmpegGifExport : public ::testing::Test {
protected:
    // A skip raised in SetUp also keeps the test body from running, so a machine without the tools
    // reports skipped tests, not failed ones.
    void SetUp() override
    {
        for (const char* tool : { "ffmpeg", "identify" }) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is needed";
        }
    }

    // A test-pattern movie of this size and length.
    QString movie(int width, int height, double seconds)
    {
        const QString path = folder.filePath(QStringLiteral("Ombril Recording 2026-03-05 14.07.09.mov"));
        // The yuv420p format stores colour at half the width and height, so keep both dimensions
        // even. The -y flag lets ffmpeg overwrite an existing file without asking.
        gifToolOutput(QStringLiteral("ffmpeg"),
            { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("testsrc=size=%1x%2:rate=30").arg(width).arg(height), QStringLiteral("-t"),
                QString::number(seconds), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path });
        EXPECT_TRUE(QFile::exists(path));
        return path;
    }

    QString gifPath() const
    {
        return folder.filePath(QStringLiteral("Ombril Recording 2026-03-05 14.07.09.gif"));
    }

    // New for each test and removed with it, so a name taken in one test is free in the next.
    QTemporaryDir folder;
    FfmpegGifExporter exporter;
};

TEST_F(FfmpegGifExport, FramesAtTwelvePerSecondScaledToTheWidthLoopingForEver)
{
    const QString source = movie(1512, 982, 2.0);
    // The height follows the width: 982 × 800 ÷ 1512 is 519.6, rounded to 520.
    const GifExportResult result = exporter.exportGif(source, gifPath(), 800, 12);
    ASSERT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.path, gifPath());
    // One line per frame: delay in hundredths and size.
    const QByteArray frames = gifToolOutput(
        QStringLiteral("identify"), { QStringLiteral("-format"), QStringLiteral("%T %wx%h\n"), result.path });
    const QList<QByteArray> lines = frames.trimmed().split('\n');
    // 2 seconds at 12 frames per second make 24 frames. One frame lasts 100 ÷ 12 = 8.33
    // hundredths, which a GIF can only store as a whole number, 8.
    EXPECT_EQ(lines.size(), 24);
    for (const QByteArray& line : lines)
        EXPECT_EQ(line, "8 800x520");
    // Without the loop extension identify names no iterations at all.
    const QByteArray verbose
        = gifToolOutput(QStringLiteral("identify"), { QStringLiteral("-verbose"), result.path });
    // Zero iterations is how a GIF says that it loops without end.
    EXPECT_TRUE(verbose.contains("Iterations: 0"));
    // The movie is left as it was.
    EXPECT_TRUE(QFile::exists(source));
}

TEST_F(FfmpegGifExport, ATakenNameMovesOnAndTheOtherFileStaysByteIdentical)
{
    const QString source = movie(320, 200, 0.05);
    QFile taken(gifPath());
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("an earlier GIF");
    taken.close();
    const GifExportResult result = exporter.exportGif(source, gifPath(), 800, 12);
    ASSERT_EQ(result.error, std::nullopt);
    // The number goes before the extension, so the file is still recognised as a GIF.
    EXPECT_TRUE(result.path.endsWith(QStringLiteral("14.07.09 2.gif"))) << result.path.toStdString();
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "an earlier GIF");
    // 0.05 s at 12 fps is one frame, never enlarged.
    EXPECT_EQ(gifToolOutput(QStringLiteral("identify"),
                  { QStringLiteral("-format"), QStringLiteral("%wx%h\n"), result.path }),
        "320x200\n");
}

TEST_F(FfmpegGifExport, BadArgumentsAndUnreadableMoviesLeaveNoGif)
{
    const QString corrupt = folder.filePath(QStringLiteral("corrupt.mov"));
    QFile file(corrupt);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    struct Case {
        QString movie;
        int maxWidth;
        int fps;
        std::optional<QString> error; // nothing: any libav text
    };
    // The order of the checks shows here: with both numbers at 0 the frame rate is reported, and a
    // bad number is reported ahead of the corrupt movie.
    const Case cases[] = {
        { corrupt, 0, 0, QStringLiteral("GIF export requires a positive frame rate.") },
        { corrupt, 0, 12, QStringLiteral("GIF export requires a positive maximum width.") },
        { corrupt, 800, 12, std::nullopt },
        { folder.filePath(QStringLiteral("missing.mov")), 800, 12, std::nullopt },
    };
    for (const Case& c : cases) {
        const GifExportResult result = exporter.exportGif(c.movie, gifPath(), c.maxWidth, c.fps);
        ASSERT_TRUE(result.error.has_value());
        if (c.error) {
            EXPECT_EQ(*result.error, *c.error);
        }
        EXPECT_FALSE(result.error->isEmpty());
        EXPECT_TRUE(result.path.isEmpty());
        // A failed export must not leave a partial file, which would also take the name from the
        // next case.
        EXPECT_FALSE(QFile::exists(gifPath()));
    }
}

} // namespace
