/*
 * Exercises the desktop clipboard wrapper against the application's real QClipboard, so a
 * QApplication must exist before these tests run. The wrapper is used in two roles: as itself,
 * where actions read and write, and through its ClipboardPasteboard base, where the history
 * watches the change count. Fixture tests change one side, the wrapper or the raw QClipboard, and
 * look at the effect on the other. The clipboard is shared by the whole process, so a test puts
 * its own content there first and compares counts with one taken earlier in the same test.
 */
#include "platform/clipboard/DesktopClipboard.h"
#include "core/clipboard/ClipboardCapturePolicy.h"
#include "core/execution/StagedClipboard.h"
#include "core/foundation/SystemLog.h"
#include "support/EventWait.h"
#include "support/RefusedClipboardClaim.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Gives encoded bytes because writeImageData takes a file's content, not a QImage. The buffer
// writes straight into bytes, which is complete once save returns.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The framework builds a new fixture for each test, so the wrapper starts fresh while the
// clipboard behind it keeps what the last test left. The order of the members matters: clipboard
// is built from the address of system.
struct DesktopClipboardFixture : ::testing::Test {
    QClipboard& system = *QApplication::clipboard();
    DesktopClipboard clipboard { &system };
};

TEST_F(DesktopClipboardFixture, CountsEveryChangeOnceForHistoryAndActionsAlike)
{
    // The same object through its base type: both views must report one count, not two that drift
    // apart.
    const ClipboardPasteboard& history = clipboard;
    const int before = clipboard.changeCount();
    clipboard.writeString(QStringLiteral("first"));
    EXPECT_EQ(history.changeCount(), before + 1);
    // A change made without the wrapper must count as well, so one own write and this one give
    // before + 2.
    system.setText(QStringLiteral("someone else"));
    EXPECT_EQ(clipboard.changeCount(), before + 2);
    EXPECT_EQ(clipboard.readString(), QStringLiteral("someone else"));
    clipboard.writeText(QStringLiteral("from history"));
    EXPECT_EQ(clipboard.changeCount(), before + 3);
    EXPECT_EQ(history.changeCount(), before + 3);
    EXPECT_EQ(clipboard.readString(), QStringLiteral("from history"));
}

TEST_F(DesktopClipboardFixture, AnActionsWriteIsAnnouncedToTheHistory)
{
    int notices = 0;
    clipboard.setChangeNotice([&] { ++notices; });
    clipboard.writeString(QStringLiteral("recognized text"));
    // The notice may come through the event loop, so the test waits for it; more than one notice
    // is accepted.
    EXPECT_TRUE(processEventsUntil([&] { return notices > 0; }));
    EXPECT_EQ(clipboard.text(), QStringLiteral("recognized text"));
}

TEST(DesktopClipboardRefused, NoWriteIsReportedAsMadeAndEachRefusalIsLogged)
{
    QStringList log;
    SystemLog::setSink([&](const QString& line) { log.append(line); });
    DesktopClipboard clipboard(QApplication::clipboard(), std::make_unique<RefusedClipboardClaim>());
    const ClipboardPasteboard& history = clipboard;
    const qint64 count = history.changeCount();
    EXPECT_FALSE(clipboard.writeText(QStringLiteral("history entry")));
    EXPECT_FALSE(clipboard.writeData({ { QStringLiteral("text/uri-list"), "file:///tmp/a\r\n" } }));
    EXPECT_FALSE(clipboard.writeImageData(png(4, 4)));
    // The result is not looked at here, so this refusal shows only in the log: three checked
    // writes and this one make the four lines expected below.
    clipboard.writeString(QStringLiteral("recognized text"));
    // The sink holds a reference to the local log, so it has to be removed before the test
    // returns.
    SystemLog::setSink({});
    EXPECT_EQ(log.size(), 4);
    for (const QString& line : std::as_const(log))
        EXPECT_TRUE(line.startsWith(QLatin1String(SystemLog::clipboardWriteNotTaken))) << line.toStdString();
    // What the toolkit was handed still counts as a change, so the history looks again.
    EXPECT_GT(history.changeCount(), count);
}

TEST(DesktopClipboardWithoutDisplay, OffersNothingRefusesWritesAndKeepsItsCount)
{
    DesktopClipboard none(nullptr);
    // Without a clipboard the answer is no value at all, which differs from an empty list of
    // types.
    EXPECT_EQ(none.types(), std::nullopt);
    EXPECT_FALSE(none.writeText(QStringLiteral("x")));
    none.writeString(QStringLiteral("x"));
    EXPECT_EQ(none.readString(), std::nullopt);
    EXPECT_EQ(none.readImageData(), std::nullopt);
    EXPECT_EQ(none.changeCount(), 0);
}

TEST_F(DesktopClipboardFixture, AStagedTranslationIsWrittenOnlyOverTheTextItRead)
{
    system.setText(QStringLiteral("original"));
    // The two flags choose what is read up front: text here, the image in the staged image test
    // below.
    StagedClipboard unchanged(clipboard, { true, false });
    unchanged.writeString(QStringLiteral("translation"));
    EXPECT_EQ(system.text(), QStringLiteral("original")); // staged, not written yet
    EXPECT_EQ(unchanged.apply(clipboard), StagedClipboard::Applied::written);
    EXPECT_EQ(system.text(), QStringLiteral("translation"));

    StagedClipboard overtaken(clipboard, { true, false });
    EXPECT_EQ(overtaken.readString(), QStringLiteral("translation"));
    // This change comes after the text was read, so apply has to leave it in place and say so in
    // its result.
    system.setText(QStringLiteral("copied meanwhile"));
    overtaken.writeString(QStringLiteral("second translation"));
    EXPECT_EQ(overtaken.apply(clipboard), StagedClipboard::Applied::keptForNewerContent);
    EXPECT_EQ(system.text(), QStringLiteral("copied meanwhile"));
}

TEST_F(DesktopClipboardFixture, ImagesRoundTripAsPngAndNonImagesAreRefused)
{
    ASSERT_TRUE(clipboard.writeImageData(png(31, 17)));
    const std::optional<QByteArray> read = clipboard.readImageData();
    ASSERT_TRUE(read);
    EXPECT_EQ(QImage::fromData(*read).size(), QSize(31, 17));
    // Taken after the good write, to show that refused bytes never reach the clipboard: the count
    // stays the same.
    const int count = clipboard.changeCount();
    EXPECT_FALSE(clipboard.writeImageData("plain text, no image"));
    EXPECT_FALSE(clipboard.writeImageData({}));
    EXPECT_EQ(clipboard.changeCount(), count);
    system.setText(QStringLiteral("text only"));
    EXPECT_EQ(clipboard.readImageData(), std::nullopt);
}

TEST_F(DesktopClipboardFixture, AStagedImageRunSeesTheImageItReadAndWritesItsTextLater)
{
    clipboard.writeImageData(png(8, 4));
    StagedClipboard staged(clipboard, { false, true });
    system.setText(QStringLiteral("changed"));
    const std::optional<QByteArray> image = staged.readImageData();
    ASSERT_TRUE(image);
    EXPECT_EQ(QImage::fromData(*image).size(), QSize(8, 4));
    EXPECT_EQ(staged.readString(), std::nullopt); // text was not read for this action
    staged.writeString(QStringLiteral("recognized"));
    // Unlike the overtaken text run above, this one read no text, and its result is written
    // although the clipboard changed in between.
    EXPECT_EQ(staged.apply(clipboard), StagedClipboard::Applied::written);
    EXPECT_EQ(system.text(), QStringLiteral("recognized"));
}

TEST_F(DesktopClipboardFixture, OnlyLocalFilesAreReadAsFileUrls)
{
    // QClipboard takes ownership in setMimeData, so the test must not delete this object.
    auto* data = new QMimeData;
    data->setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/a/../b.txt")),
        QUrl(QStringLiteral("https://example.org")) });
    system.setMimeData(data);
    // The web address is dropped and the path is cleaned: /tmp/a/../b.txt comes back as
    // /tmp/b.txt.
    EXPECT_EQ(clipboard.readFileURLs(), QList<QUrl> { QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt")) });
}

TEST_F(DesktopClipboardFixture, SecretAndTransientCopiesOfferTheMarkersTheHistoryRefuses)
{
    const struct {
        const char* type;
        QByteArray value;
        bool marked;
    } cases[] = {
        { "x-kde-passwordManagerHint", "secret", true },
        { "x-kde-passwordManagerHint", "", true }, // any hint at all is taken as a secret
        { "org.nspasteboard.ConcealedType", "", true },
        { "org.nspasteboard.TransientType", "", true },
        { "org.nspasteboard.AutoGeneratedType", "", true },
        { "text/plain", "secret", false },
    };
    for (const auto& testCase : cases) {
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(testCase.type), testCase.value);
        system.setMimeData(data);
        const std::optional<QStringList> types = clipboard.types();
        ASSERT_TRUE(types) << testCase.type;
        // The policy is given only the type names, so plain text that reads "secret" may be
        // recorded while an empty marker may not.
        EXPECT_EQ(!ClipboardCapturePolicy::allowsRecording(*types), testCase.marked) << testCase.type;
    }
}

} // namespace
} // namespace quorvel
