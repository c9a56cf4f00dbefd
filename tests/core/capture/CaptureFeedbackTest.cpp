/*
 * Covers three separate steps around a screenshot: the optional diagnostic log, the sound after a
 * successful copy, and the conversion of picture data to PNG. The log tests work on real files in
 * temporary folders, with a second folder for the fallback log used when the chosen path is not
 * acceptable. The sound test passes in its own callbacks and counts the calls, so nothing is
 * played.
 */
#include "core/capture/CaptureDiagnostics.h"
#include "core/capture/CaptureSuccessFeedbackController.h"
#include "core/capture/ScreenshotPngNormalization.h"
#include "support/EncodedImage.h"
#include "support/FileContents.h"
#include "support/UnusualFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;

namespace {

QByteArray encoded(const char* format)
{
    return encodedImage(format, { 6, 4 }, QColor(1, 2, 3));
}

} // namespace

TEST(CaptureDiagnostics, OffNeverBuildsTheMessage)
{
    QTemporaryDir folder;
    CaptureDiagnostics diagnostics(false, folder.filePath(QStringLiteral("log")), folder.path());
    // Counts how often the callable runs. Log takes a callable and not a string, so a switched-off
    // log does not pay for building the text.
    int built = 0;
    diagnostics.log([&built] {
        ++built;
        return QStringLiteral("x");
    });
    diagnostics.flush();
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("log"))));
}

TEST(CaptureDiagnostics, AppendsTimedLinesInCallOrderToAPrivateFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("log"));
    {
        // There is no flush here. The logger is destroyed at the end of the block, before the file
        // is read, so destruction must leave both lines written and in order.
        CaptureDiagnostics diagnostics(true, path, QString());
        diagnostics.log([] { return QStringLiteral("first"); });
        diagnostics.log([] { return QStringLiteral("overlay presenting, frozenCandidates=3"); });
    }
    // This temporary is destroyed at the end of the statement. Finding its line third, after the
    // two earlier ones, shows that a new logger appends to an existing file.
    CaptureDiagnostics(true, path, QString()).log([] { return QStringLiteral("next launch"); });
    const QStringList lines = QString::fromUtf8(fileContents(path)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // Hours, minutes, seconds and milliseconds in brackets, then one space.
    const QRegularExpression stamp(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\\] "));
    EXPECT_TRUE(stamp.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("] first")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("] overlay presenting, frozenCandidates=3")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("] next launch")));
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // Only the owner may read or write the log; the mask leaves the file type bits out of the
    // comparison.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(CaptureDiagnostics, NeverWritesThroughALinkOrIntoAForeignFile)
{
    QTemporaryDir folder;
    QTemporaryDir runtime;
    const QString target = folder.filePath(QStringLiteral("target"));
    // Creates the target as an empty file, so any byte found in it later came from the logger.
    QFile(target).open(QIODevice::WriteOnly);
    const QString linked = folder.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(target, linked));
    const QString hardLinked = folder.filePath(QStringLiteral("hard"));
    // A hard link is a regular file with nothing to follow, so a check for symbolic links alone
    // would let this path through.
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(hardLinked).constData()), 0);
    for (const QString& path : { linked, hardLinked }) {
        CaptureDiagnostics diagnostics(true, path, runtime.path());
        diagnostics.log([] { return QStringLiteral("secret key"); });
        diagnostics.flush();
        EXPECT_EQ(fileContents(target), QByteArray()) << path.toStdString();
    }
    const QString fallback = QDir(runtime.path()).filePath(CaptureDiagnostics::logFileName);
    // Both loggers turned to the same fallback file in the runtime folder. The count of two shows
    // that no line was lost and that the second logger did not overwrite the first one's.
    EXPECT_EQ(QString::fromUtf8(fileContents(fallback)).count(QStringLiteral("secret key")), 2);
}

TEST(CaptureDiagnostics, APipeAtTheLogPathNeitherBlocksNorTakesTheLine)
{
    QTemporaryDir folder;
    QTemporaryDir runtime;
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(unusualfiles::makePipe(pipe));
    // Opening a pipe for writing normally waits until somebody reads from it. Nobody does here, so
    // a plain open would hang the test.
    CaptureDiagnostics diagnostics(true, pipe, runtime.path());
    diagnostics.log([] { return QStringLiteral("overlay shown"); });
    diagnostics.flush();
    const QString fallback = QDir(runtime.path()).filePath(CaptureDiagnostics::logFileName);
    EXPECT_TRUE(fileContents(fallback).contains("overlay shown"));
}

TEST(CaptureSuccessFeedback, PlaysOnceForACopiedImageWithTheSettingOn)
{
    using Action = CaptureOverlayAction;
    // One capture outcome and the number of sounds it must cause; only a copy with an image and
    // the setting on gives one.
    struct Case {
        Action action;
        bool hasImage;
        bool soundOn;
        int plays;
    };
    const Case cases[] = {
        { Action::copy, true, true, 1 },
        { Action::copy, true, false, 0 },
        { Action::copy, false, true, 0 }, // a picked colour
        { Action::annotate, true, true, 0 },
        { Action::pin, true, true, 0 },
        { Action::saveFile, true, true, 0 },
        { Action::recognizeText, true, true, 0 },
        { Action::translate, true, true, 0 },
    };
    for (const Case& c : cases) {
        int plays = 0;
        // The first callback stands in for playing the sound, the second for reading the setting.
        const CaptureSuccessFeedbackController controller([&plays] { ++plays; }, [&c] { return c.soundOn; });
        ScreenCaptureResult result;
        result.action = c.action;
        // The bytes are the word png and not a picture, so it is the presence of image data that
        // counts here, not its content.
        controller.handle(result, c.hasImage ? std::optional<QByteArray>("png") : std::nullopt);
        EXPECT_EQ(plays, c.plays) << int(c.action);
    }
}

TEST(ScreenshotPngNormalization, KeepsPNGReencodesOtherPicturesAndRefusesGarbage)
{
    const QByteArray png = encoded("png");
    // Data that is already PNG comes back byte for byte, without being encoded again.
    EXPECT_EQ(ScreenshotPngNormalization::pngData(png), png);
    const std::optional<QByteArray> fromTiff = ScreenshotPngNormalization::pngData(encoded("tiff"));
    ASSERT_TRUE(fromTiff.has_value());
    // Checks the start of the PNG signature; decoding the data again below shows that the picture
    // kept its size of 6 by 4.
    EXPECT_TRUE(fromTiff->startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(*fromTiff).size(), QSize(6, 4));
    EXPECT_EQ(ScreenshotPngNormalization::pngData("not an image"), std::nullopt);
}
