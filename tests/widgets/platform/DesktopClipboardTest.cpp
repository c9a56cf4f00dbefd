#include "platform/clipboard/DesktopClipboard.h"
#include "core/actions/BuiltInActionID.h"
#include "core/clipboard/ClipboardCapturePolicy.h"
#include "support/EventWait.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

#include <thread>

namespace quorvel {
namespace {

ActionBinding builtIn(QLatin1StringView id)
{
    ActionBinding binding;
    binding.kind = ActionBindingKind::builtInAction;
    binding.target = id;
    return binding;
}

// Runs `work` on another thread while the main thread keeps serving events.
template <typename Work> void onWorker(Work work)
{
    std::atomic<bool> done = false;
    std::thread worker([&] {
        work();
        done = true;
    });
    processEventsUntil([&] { return done.load(); });
    worker.join();
}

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

struct DesktopClipboardFixture : ::testing::Test {
    QClipboard& system = *QApplication::clipboard();
    DesktopClipboard clipboard { &system };
    const ActionResult translated { QStringLiteral("Translated"), QStringLiteral("hello"), std::nullopt };
};

TEST_F(DesktopClipboardFixture, CountsEveryChangeOnceForHistoryAndActionsAlike)
{
    const ClipboardPasteboard& history = clipboard;
    const int before = clipboard.changeCount();
    clipboard.writeString(QStringLiteral("first"));
    EXPECT_EQ(history.changeCount(), before + 1);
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
    onWorker([&] { clipboard.writeString(QStringLiteral("recognized text")); });
    EXPECT_TRUE(processEventsUntil([&] { return notices > 0; }));
    EXPECT_EQ(clipboard.text(), QStringLiteral("recognized text"));
}

TEST(DesktopClipboardWithoutDisplay, OffersNothingRefusesWritesAndKeepsItsCount)
{
    DesktopClipboard none(nullptr);
    EXPECT_EQ(none.types(), std::nullopt);
    EXPECT_FALSE(none.writeText(QStringLiteral("x")));
    none.writeString(QStringLiteral("x"));
    EXPECT_EQ(none.readString(), std::nullopt);
    EXPECT_EQ(none.readImageData(), std::nullopt);
    EXPECT_EQ(none.changeCount(), 0);
}

TEST_F(DesktopClipboardFixture, AnotherThreadWithoutARunIsServedOnTheMainThread)
{
    system.setText(QStringLiteral("shared"));
    std::optional<QString> read;
    onWorker([&] {
        read = clipboard.readString();
        clipboard.writeString(QStringLiteral("from worker"));
    });
    EXPECT_EQ(read, QStringLiteral("shared"));
    EXPECT_EQ(system.text(), QStringLiteral("from worker"));
}

TEST_F(DesktopClipboardFixture, ABackgroundRunReadsItsSnapshotAndItsWriteLandsWhenItEnds)
{
    system.setText(QStringLiteral("original"));
    const ActionBinding binding = builtIn(BuiltInActionID::translateClipboardText);
    clipboard.prepareForBackgroundExecution(binding);
    system.setText(QStringLiteral("ignored by the run"));
    system.setText(QStringLiteral("original again"));
    std::optional<QString> read;
    onWorker([&] {
        read = clipboard.readString();
        clipboard.writeString(QStringLiteral("translation"));
    });
    EXPECT_EQ(read, QStringLiteral("original"));
    EXPECT_EQ(system.text(), QStringLiteral("original again")); // staged, not written yet
    // The user copied meanwhile: the translation is not written over it.
    const ActionOutcome outcome = clipboard.finishBackgroundExecution(binding, translated);
    EXPECT_EQ(system.text(), QStringLiteral("original again"));
    ASSERT_TRUE(outcome.succeeded());
    EXPECT_EQ(outcome.result()->detail,
        QStringLiteral("Clipboard has newer content — translation not written back"));
}

TEST_F(DesktopClipboardFixture, AStagedWriteIsAppliedWhenTheClipboardStayedTheSame)
{
    system.setText(QStringLiteral("original"));
    const ActionBinding binding = builtIn(BuiltInActionID::translateClipboardText);
    clipboard.prepareForBackgroundExecution(binding);
    onWorker([&] { clipboard.writeString(QStringLiteral("translation")); });
    const ActionOutcome outcome = clipboard.finishBackgroundExecution(binding, translated);
    EXPECT_EQ(system.text(), QStringLiteral("translation"));
    EXPECT_EQ(*outcome.result(), translated);
}

TEST_F(DesktopClipboardFixture, AFailedRunDropsItsStagedWrite)
{
    system.setText(QStringLiteral("kept"));
    const ActionBinding binding = builtIn(BuiltInActionID::ocrClipboardImage);
    clipboard.prepareForBackgroundExecution(binding);
    onWorker([&] { clipboard.writeString(QStringLiteral("never")); });
    const ActionOutcome outcome = clipboard.finishBackgroundExecution(
        binding, ActionFailure(ActionRegistryError(ActionRegistryError::Case::clipboardImageEmpty)));
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_EQ(system.text(), QStringLiteral("kept"));
}

TEST_F(DesktopClipboardFixture, ImagesRoundTripAsPngAndNonImagesAreRefused)
{
    ASSERT_TRUE(clipboard.writeImageData(png(31, 17)));
    const std::optional<QByteArray> read = clipboard.readImageData();
    ASSERT_TRUE(read);
    EXPECT_EQ(QImage::fromData(*read).size(), QSize(31, 17));
    const int count = clipboard.changeCount();
    EXPECT_FALSE(clipboard.writeImageData("plain text, no image"));
    EXPECT_FALSE(clipboard.writeImageData({}));
    EXPECT_EQ(clipboard.changeCount(), count);
    system.setText(QStringLiteral("text only"));
    EXPECT_EQ(clipboard.readImageData(), std::nullopt);
}

TEST_F(DesktopClipboardFixture, AnImageRunSeesTheImageItSnapshotted)
{
    clipboard.writeImageData(png(8, 4));
    const ActionBinding binding = builtIn(BuiltInActionID::ocrClipboardImage);
    clipboard.prepareForBackgroundExecution(binding);
    system.setText(QStringLiteral("changed"));
    std::optional<QByteArray> image;
    std::optional<QString> text;
    onWorker([&] {
        image = clipboard.readImageData();
        text = clipboard.readString(); // not snapshotted for this action
    });
    clipboard.finishBackgroundExecution(binding, translated);
    ASSERT_TRUE(image);
    EXPECT_EQ(QImage::fromData(*image).size(), QSize(8, 4));
    EXPECT_EQ(text, std::nullopt);
}

TEST_F(DesktopClipboardFixture, OnlyLocalFilesAreReadAsFileUrls)
{
    auto* data = new QMimeData;
    data->setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/a/../b.txt")),
        QUrl(QStringLiteral("https://example.org")) });
    system.setMimeData(data);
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
        EXPECT_EQ(!ClipboardCapturePolicy::allowsRecording(*types), testCase.marked) << testCase.type;
    }
}

} // namespace
} // namespace quorvel
