/*
 * Runs ScreenshotSaver against a temporary folder and checks both the bytes on disk and what the
 * saver reports. A helper builds a saver whose alerts, status texts and finished signals are
 * collected in one record, and each write spins the event loop until its completion has been
 * counted. PNG input must come out byte for byte and other pictures re-encoded, while a failed
 * write must alert and leave nothing behind.
 */
#include "app/capture/ScreenshotSaver.h"
#include "support/EncodedImage.h"
#include "support/EventWait.h"
#include "support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace quorvel;

namespace {

QByteArray encoded(const char* format)
{
    return encodedImage(format, { 8, 5 }, QColor(200, 100, 50));
}

struct Recorded {
    QStringList statuses;
    QStringList alerts;
    int done = 0;
};

// The callbacks keep `recorded` by reference, so it has to outlive the saver: the tests declare it
// first. Using the saver itself as connection context ends the connections with it.
std::unique_ptr<ScreenshotSaver> saver(Recorded& recorded)
{
    auto saver
        = std::make_unique<ScreenshotSaver>([&recorded](const QString& message, const QString& informative) {
              recorded.alerts.append(message + " / " + informative);
          });
    QObject::connect(saver.get(), &ScreenshotSaver::statusChanged, saver.get(),
        [&recorded](const QString& text) { recorded.statuses.append(text); });
    QObject::connect(saver.get(), &ScreenshotSaver::finished, saver.get(), [&recorded] { ++recorded.done; });
    return saver;
}

// The file is written on the saver's queue; its outcome arrives with finished().
void writeAndWait(
    ScreenshotSaver& saver, const Recorded& recorded, const QString& path, const QByteArray& data)
{
    // Taken before write(), so an earlier completion cannot satisfy the wait: a second write waits
    // for the count to go from 1 to 2.
    const int before = recorded.done;
    saver.write(path, data);
    ASSERT_TRUE(processEventsUntil([&] { return recorded.done > before; }));
}

} // namespace

TEST(ScreenshotSaver, WritesPNGAsItIsAndReencodesOtherPictures)
{
    QTemporaryDir folder;
    Recorded recorded;
    const std::unique_ptr<ScreenshotSaver> save = saver(recorded);
    const QByteArray png = encoded("png");
    writeAndWait(*save, recorded, folder.filePath(QStringLiteral("a.png")), png);
    EXPECT_EQ(fileContents(folder.filePath(QStringLiteral("a.png"))), png);
    writeAndWait(*save, recorded, folder.filePath(QStringLiteral("b.png")), encoded("tiff"));
    const QByteArray reencoded = fileContents(folder.filePath(QStringLiteral("b.png")));
    // The hex escape stops at P, which is no hex digit, so this is byte 0x89 followed by "PNG".
    EXPECT_TRUE(reencoded.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(reencoded, "PNG").pixelColor(3, 3), QColor(200, 100, 50));
    EXPECT_EQ(
        recorded.statuses, (QStringList { "Saved screenshot to a.png.", "Saved screenshot to b.png." }));
    EXPECT_TRUE(recorded.alerts.isEmpty());
    EXPECT_EQ(recorded.done, 2);
}

TEST(ScreenshotSaver, AlertsWithoutLeavingAFileForGarbageOrAnUnwritablePlace)
{
    QTemporaryDir folder;
    Recorded recorded;
    const std::unique_ptr<ScreenshotSaver> save = saver(recorded);
    writeAndWait(*save, recorded, folder.filePath(QStringLiteral("c.png")), "garbage bytes");
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("c.png"))));
    // The picture is good here; the write fails because the folder "missing" is never created.
    writeAndWait(*save, recorded, folder.filePath(QStringLiteral("missing/d.png")), encoded("png"));
    ASSERT_EQ(recorded.alerts.size(), 2);
    EXPECT_EQ(recorded.alerts[0],
        QStringLiteral("Could not save screenshot. / The screenshot could not be encoded as PNG."));
    EXPECT_TRUE(recorded.alerts[1].startsWith(QStringLiteral("Could not save screenshot. / ")));
    EXPECT_TRUE(recorded.statuses.isEmpty());
    EXPECT_EQ(recorded.done, 2);
    // Besides the two names, this catches a leftover under another visible name or a "missing"
    // folder made on the way.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}
