/*
 * Runs ClipboardMonitor from copy to disk against a fake pasteboard and a poll timer moved by
 * hand, with real files in temporary folders. A typical test builds a monitor, starts it, offers
 * content, lets settle() wait for the queued work, and then compares the store, the history file
 * and the image folder. Checks on recorded content come after settle(), since captures and saves
 * finish later than the copy. Tests about timing swap in an image processor, writer or sweeper
 * that waits on a future, which holds the queue at a chosen step. The quit tests put a real
 * AppTerminationGate in front of the monitor's flush.
 */
#include "ClipboardTestSupport.h"
#include "support/SmallDisk.h"

#include "core/clipboard/ClipboardHistoryCodec.h"
#include "core/clipboard/ClipboardText.h"
#include "core/shell/AppTerminationGate.h"

#include <QCryptographicHash>
#include <QDirIterator>

#include <QTimer>

#include <atomic>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <thread>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// The folder, the pasteboard and the change counter belong to the fixture, so a second monitor
// made in one test reopens what the first one saved. Monitors are locals of the test bodies and go
// before the fixture, whose counter their signal handler writes to.
class ClipboardMonitorTest : public ::testing::Test {
protected:
    // Each call installs a new timer state, so tick() and the timer checks reach the newest
    // monitor only. Without an argument the configuration names no history file.
    std::unique_ptr<ClipboardMonitor> makeMonitor(ClipboardMonitor::Configuration configuration = {})
    {
        timer = std::make_shared<FakePollTimer::State>();
        auto monitor = std::make_unique<ClipboardMonitor>(
            pasteboard, std::make_unique<FakePollTimer>(timer), std::move(configuration));
        QObject::connect(monitor.get(), &ClipboardMonitor::historyChanged, [this] { ++changes; });
        return monitor;
    }
    ClipboardMonitor::Configuration withFile() const
    {
        ClipboardMonitor::Configuration configuration;
        configuration.historyFilePath = historyPath();
        return configuration;
    }
    QString historyPath() const { return dir.filePath("clipboard-history.json"); }
    QString assetsPath() const { return dir.filePath("clipboard-history-assets"); }

    // Every capture and save queued so far has finished: the first flush runs after the
    // captures' preparation, the second after the saves their commits queued.
    static void settle(ClipboardMonitor& monitor)
    {
        for (int round = 0; round < 2; ++round) {
            bool done = false;
            monitor.flush([&done](ClipboardHistoryPersistence::Outcome) { done = true; });
            // A failed ASSERT leaves settle() alone, not the calling test, which goes on with the
            // failure recorded.
            ASSERT_TRUE(waitUntil([&] { return done; }));
        }
    }
    // The live processor, whose images stay in flight until `released` is set.
    static ClipboardImageProcessor heldUntil(std::shared_future<void> released)
    {
        const ClipboardImageProcessor live = ClipboardImageProcessor::live();
        return { [live, released](const QByteArray& data, ClipboardImageFormat format) {
            // The future is shared, so every image waits for the same release, and images that
            // come after it pass without a pause.
            released.wait();
            return live.process(data, format);
        } };
    }
    // What the history file held after each save that wrote it.
    struct SavesSeen {
        // Guards both fields below, because the writer runs on the monitor's queue while the test
        // reads them. written() hands out a copy so that the lock is not held during comparisons.
        std::mutex mutex;
        QList<ClipboardEntryList> saves;
        // Counts saves that have begun, before any waiting, so a test can see that a save is
        // running; the list grows only when one has succeeded.
        int started = 0;
        QList<ClipboardEntryList> written()
        {
            const std::lock_guard lock(mutex);
            return saves;
        }
    };
    // The live writer as a large history's save on a busy disk goes: it holds the first save
    // until `firstHeld` is released, then spends `pace` on each save with its bytes moving.
    static ClipboardHistoryPersistence::Writer slowWriter(std::shared_ptr<SavesSeen> seen,
        std::chrono::milliseconds pace, std::shared_future<void> firstHeld = {})
    {
        // The record is held by shared pointer, so it stays alive for a save that is still
        // running, whichever of the test and the monitor lets go first.
        return [seen, pace, firstHeld](
                   const QString& path, const AtomicFile::Producer& produce, WriteProgress& progress) {
            bool first = false;
            {
                const std::lock_guard lock(seen->mutex);
                first = seen->started++ == 0;
            }
            // A default-made future has no state to wait on, and waiting on it is undefined;
            // valid() tells that case, where nothing is to be held, from a real one.
            if (first && firstHeld.valid())
                firstHeld.wait();
            // The delay is cut into 20 ms steps with progress reported at each, so a pace of 600
            // ms makes 30 reports and the save does not look stalled. A pace of 0 skips the loop.
            for (auto spent = std::chrono::milliseconds(0); spent < pace;
                 spent += std::chrono::milliseconds(20)) {
                progress.advanced();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            const AtomicFile::Outcome outcome
                = ClipboardHistoryPersistence::liveWriter()(path, produce, progress);
            if (outcome.ok) {
                // Decodes the file just written instead of noting what was to be written, so tests
                // compare what is really on disk. An undecodable file makes value() throw.
                const ClipboardEntryList saved = ClipboardHistoryCodec::decode(readAll(path)).value();
                const std::lock_guard lock(seen->mutex);
                seen->saves.append(saved);
            }
            return outcome;
        };
    }
    // Quits as the application does: the history's flush has `flushSeconds`, then `saveMoving`
    // decides whether its save is still waited for. The texts the file at `path` holds when the
    // quit goes on ("image" for an image).
    std::optional<QStringList> textsInFileWhenAQuitGoesOn(
        ClipboardMonitor& monitor, const QString& path, double flushSeconds, std::function<bool()> saveMoving)
    {
        // Filled inside the reply callback, at the moment the quit goes on. Reading the file after
        // the wait could pick up a later save and hide a quit that left too early.
        std::optional<ClipboardEntryList> inFileAtReply;
        AppTerminationGate::Callbacks callbacks;
        callbacks.startClipboardFlush = [&](AppTerminationGate::FlushCompletion completion) {
            monitor.flush([completion](const ClipboardHistoryPersistence::Outcome& outcome) {
                // The gate takes an empty optional as success and a text as failure, so the
                // outcome is translated here.
                completion(outcome.ok ? std::nullopt : std::optional(outcome.error));
            });
        };
        callbacks.clipboardSaveMoving = std::move(saveMoving);
        callbacks.scheduleAfter = [](double seconds, std::function<void()> block) {
            // Seconds are cut to whole milliseconds: 0.5 becomes 500 and 0.1 becomes 100.
            QTimer::singleShot(std::chrono::milliseconds(qint64(seconds * 1000)), std::move(block));
        };
        callbacks.logFlushFailure = [](const QString&) {};
        callbacks.reply = [&] { inFileAtReply = ClipboardHistoryCodec::decode(readAll(path)); };
        AppTerminationGate gate(flushSeconds, std::move(callbacks));
        gate.requestTermination(AppTerminationGate::RecordingPhase::idle);
        // An empty result covers both a gate that did not reply in time and a file that could not
        // be decoded, so callers need to check just the one optional.
        if (!waitUntil([&] { return gate.didReply(); }) || !inFileAtReply)
            return std::nullopt;
        QStringList texts;
        for (const ClipboardEntry& entry : *inFileAtReply)
            texts.append(
                entry.kind == ClipboardItemKind::image ? QStringLiteral("image") : entry.content.toString());
        return texts;
    }
    void tick() { timer->tick(); }
    // Another application copies; the change notice is delivered before anything else happens.
    void copy(std::map<QString, QByteArray> representations)
    {
        pasteboard.offer(std::move(representations));
        // Delivers the change notice now. A test that wants a notice still waiting calls
        // pasteboard.offerText() directly and leaves this step out.
        QCoreApplication::processEvents();
    }
    void copyText(const QString& text)
    {
        pasteboard.offerText(text);
        QCoreApplication::processEvents();
    }

    // Lists the entries in store order, newest first. For an image the content is its path
    // relative to the history's folder, not its bytes.
    QStringList contents(const ClipboardMonitor& monitor) const
    {
        QStringList list;
        for (const ClipboardEntry& entry : monitor.store().entries())
            list.append(entry.content.toString());
        return list;
    }
    // What one capture of the offered content records, in a history of its own.
    ClipboardEntryList capturedFrom(const std::map<QString, QByteArray>& offered)
    {
        // A folder per call keeps the cases apart: an entry saved by one would otherwise be loaded
        // by the next and upset the counts.
        QTemporaryDir caseDir;
        ClipboardMonitor::Configuration configuration;
        configuration.historyFilePath = caseDir.filePath("clipboard-history.json");
        auto monitor = makeMonitor(configuration);
        // Offered before start(), so it is the captureCurrent behaviour that records it, not a
        // change notice.
        copy(offered);
        monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::captureCurrent);
        settle(*monitor);
        return monitor->store().entries();
    }
    // Every byte the history left in the data folder, for searching.
    QByteArray everythingOnDisk() const
    {
        QByteArray all;
        // Hidden files and subfolders are included, so a leftover temporary file or a stored image
        // would be searched too.
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            all += readAll(it.next());
        return all;
    }

    QTemporaryDir dir;
    FakePasteboard pasteboard;
    std::shared_ptr<FakePollTimer::State> timer;
    int changes = 0;
};

TEST_F(ClipboardMonitorTest, StartingCapturesTheCurrentContentOnceAndPollsEveryHalfSecond)
{
    copyText("already there");
    auto monitor = makeMonitor(withFile());
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::captureCurrent);
    // Starting a running monitor again has no effect: the counts below still show one entry, one
    // timer start and one change.
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::captureCurrent);
    settle(*monitor);
    EXPECT_EQ(contents(*monitor), QStringList({ "already there" }));
    EXPECT_EQ(timer->starts, 1);
    EXPECT_EQ(timer->interval, std::chrono::milliseconds(500));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(monitor->isPolling());
    monitor->stop();
    EXPECT_FALSE(monitor->isPolling());
}

TEST_F(ClipboardMonitorTest, SkippingLeavesTheCurrentContentAndTakesTheNext)
{
    copyText("before");
    auto monitor = makeMonitor(withFile());
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
    // A poll after a skipping start must not pick up the old content either, so the skip has to
    // last beyond start() itself.
    tick();
    settle(*monitor);
    EXPECT_TRUE(monitor->store().entries().isEmpty());

    copyText("next"); // the change notice polls at once
    settle(*monitor);
    EXPECT_EQ(contents(*monitor), QStringList({ "next" }));
    tick(); // nothing new
    settle(*monitor);
    // One notice for the whole test: neither the skipped content nor the two polls that found
    // nothing new may raise one.
    EXPECT_EQ(changes, 1);
}

TEST_F(ClipboardMonitorTest, ConcealedAndTransientCopiesLeaveNoTrace)
{
    // The KDE hint hides a copy with the value "secret" and with "1" alike, and for the other
    // types being present is enough, even with an empty value.
    const std::pair<const char*, QByteArray> markers[] = {
        { "x-kde-passwordManagerHint", "secret" },
        { "x-kde-passwordManagerHint", "1" },
        { "org.nspasteboard.ConcealedType", "" },
        { "org.nspasteboard.TransientType", "" },
        { "org.nspasteboard.AutoGeneratedType", "" },
    };
    auto monitor = makeMonitor(withFile());
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
    for (const auto& [marker, value] : markers) {
        // The marked copy carries a text and a valid image, so a marker honoured for just one of
        // the two kinds would leave an entry or a file behind.
        copy({ { "text/plain", "hunter2-password" }, { "image/png", encodedImage(4, 4, "png") },
            { marker, value } });
        tick(); // the change is spent: a later poll does not look at it again
    }
    copyText("visible");
    settle(*monitor);
    EXPECT_EQ(contents(*monitor), QStringList({ "visible" }));
    EXPECT_FALSE(everythingOnDisk().contains("hunter2"));
    // The image folder may be missing or empty; either way no image of a marked copy was written.
    EXPECT_FALSE(QDir(assetsPath()).exists() && !QDir(assetsPath()).isEmpty());
}

TEST_F(ClipboardMonitorTest, ContentIsReadImageFirstThenTextThenLocalFiles)
{
    const QByteArray image = encodedImage(64, 48, "png");
    struct Case {
        const char* name;
        std::map<QString, QByteArray> offered;
        std::optional<ClipboardItemKind> recorded;
    };
    // Content that cannot be used gives way to the next kind: blank text lets the local file
    // through, and an empty image lets the text through. With nothing left, as for blank text
    // alone or a web address alone, no entry is made.
    const Case cases[] = {
        { "image and text", { { "image/png", image }, { "text/plain", "words" } }, ClipboardItemKind::image },
        { "blank text and a file",
            { { "text/plain", " \n\t" }, { "text/uri-list", "file:///home/u/a.txt\r\n" } },
            ClipboardItemKind::fileURL },
        { "blank text alone", { { "text/plain", "   " } }, std::nullopt },
        { "a remote URL only", { { "text/uri-list", "https://example.com/x\r\n" } }, std::nullopt },
        { "an empty image and text", { { "image/png", "" }, { "text/plain", "t" } },
            ClipboardItemKind::text },
        { "nothing readable", { { "application/x-unknown", "x" } }, std::nullopt },
    };
    for (const Case& c : cases) {
        const ClipboardEntryList entries = capturedFrom(c.offered);
        ASSERT_EQ(entries.size(), c.recorded ? 1 : 0) << c.name;
        if (c.recorded) {
            EXPECT_EQ(entries.first().kind, *c.recorded) << c.name;
        }
    }
}

TEST_F(ClipboardMonitorTest, AFileManagersCopyIsAFileEntryEvenWithItsPathsAsText)
{
    struct Case {
        const char* name;
        std::map<QString, QByteArray> offered;
        ClipboardItemKind kind;
        QString content;
        QString preview;
    };
    // The file addresses win over their paths as text. Percent escapes are decoded, so
    // My%20File.txt becomes My File.txt; the content is the first path of the two, and the preview
    // is its last part. A web address in the same list type does not turn a text into a file.
    const Case cases[] = {
        { "files with their paths as text",
            { { "text/plain", "/home/u/My File.txt\n/home/u/b.txt" },
                { "text/uri-list", "file:///home/u/My%20File.txt\r\nfile:///home/u/b.txt\r\n" },
                { "x-special/gnome-copied-files",
                    "copy\nfile:///home/u/My%20File.txt\nfile:///home/u/b.txt" } },
            ClipboardItemKind::fileURL, "/home/u/My File.txt", "My File.txt" },
        { "text with a web link",
            { { "text/plain", "see this" }, { "text/uri-list", "https://example.com/x\r\n" } },
            ClipboardItemKind::text, "see this", "see this" },
    };
    for (const Case& c : cases) {
        const ClipboardEntryList entries = capturedFrom(c.offered);
        ASSERT_EQ(entries.size(), 1) << c.name;
        EXPECT_EQ(entries.first().kind, c.kind) << c.name;
        EXPECT_EQ(entries.first().content, c.content) << c.name;
        EXPECT_EQ(entries.first().preview, c.preview) << c.name;
    }
}

TEST_F(ClipboardMonitorTest, AnImageIsStoredOnceUnderItsDigest)
{
    const QByteArray image = encodedImage(64, 48, "png");
    // Taken over the offered bytes as they are, which works because a PNG is stored unchanged, as
    // the comparison with the file's bytes confirms below.
    const QString digest
        = QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex());
    auto monitor = makeMonitor(withFile());
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
    copy({ { "image/png", image } });
    settle(*monitor);
    // Puts another entry in front, so the second copy of the image is not just a repeat of the
    // newest one. It has to find the older entry and bring it to the front: two entries remain,
    // not three.
    copyText("between");
    copy({ { "image/png", image } });
    settle(*monitor);

    ASSERT_EQ(monitor->store().entries().size(), 2);
    const ClipboardEntry& entry = monitor->store().entries().first();
    EXPECT_EQ(entry.content, "clipboard-history-assets/" + digest + ".png");
    EXPECT_TRUE(entry.preview.startsWith(QString::fromUtf8("Image 64x48 PNG \u00b7 ")));
    EXPECT_EQ(QDir(assetsPath()).entryList(QDir::Files), QStringList({ digest + ".png" }));
    EXPECT_EQ(readAll(assetsPath() + "/" + digest + ".png"), image);
    // Starts zeroed, so if stat() fails on the folder the mode stays 0 and the check for 0700
    // fails instead of reading garbage.
    struct stat status { };
    ::stat(QFile::encodeName(assetsPath()).constData(), &status);
    // The mask keeps the permission bits and drops the file type. The folder must be 0700 and the
    // image 0600, which gives other users no access.
    EXPECT_EQ(status.st_mode & 0777, 0700);
    ::stat(QFile::encodeName(assetsPath() + "/" + digest + ".png").constData(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0600);
}

TEST_F(ClipboardMonitorTest, OtherImageEncodingsAreStoredAsTiffInTheirColours)
{
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    const struct {
        const char* name;
        QByteArray bmp;
    } cases[] = {
        { "truecolour", encodedImage(8, 6, "bmp", red) },
        { "1-bit palette", encodedTwoColourImage(8, 6, "bmp", red, blue) },
    };
    for (const auto& row : cases) {
        QTemporaryDir caseDir;
        ClipboardMonitor::Configuration configuration;
        configuration.historyFilePath = caseDir.filePath("clipboard-history.json");
        auto monitor = makeMonitor(configuration);
        copy({ { "image/bmp", row.bmp } });
        monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::captureCurrent);
        settle(*monitor);
        ASSERT_EQ(monitor->store().entries().size(), 1) << row.name;
        const ClipboardEntry& entry = monitor->store().entries().first();
        EXPECT_TRUE(entry.content.toString().endsWith(".tiff")) << row.name;
        EXPECT_EQ(entry.imageAsset->uniformType, "public.tiff") << row.name;
        // The stored content is a path relative to the history file's folder, so it is joined to
        // that folder before reading.
        const QImage stored = QImage::fromData(readAll(caseDir.filePath(entry.content.toString())), "tiff");
        EXPECT_EQ(stored.pixelColor(0, 0), red) << row.name;
        // Compares the last pixel of the 8 by 6 image with what the BMP itself decodes to, so the
        // test need not know which palette colour lies there.
        EXPECT_EQ(stored.pixelColor(7, 5), QImage::fromData(row.bmp, "bmp").pixelColor(7, 5)) << row.name;
    }
}

TEST_F(ClipboardMonitorTest, AnImageOverTheByteLimitSpoilsTheWholeCopy)
{
    const QByteArray image = encodedImage(16, 16, "png");
    // The limit is inclusive: at image.size() the copy is recorded as one entry, while one byte
    // less drops it whole. The text beside the image is not used in its place, unlike with an
    // empty image.
    for (const qint64 limit : { image.size() - 1, image.size() }) {
        QTemporaryDir caseDir;
        ClipboardMonitor::Configuration configuration;
        configuration.historyFilePath = caseDir.filePath("clipboard-history.json");
        configuration.imageByteLimit = limit;
        auto monitor = makeMonitor(configuration);
        copy({ { "image/png", image }, { "text/plain", "also text" } });
        monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::captureCurrent);
        settle(*monitor);
        EXPECT_EQ(monitor->store().entries().size(), limit == image.size() ? 1 : 0) << limit;
    }
}

TEST_F(ClipboardMonitorTest, TheHistorySurvivesARestart)
{
    {
        auto monitor = makeMonitor(withFile());
        monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
        copyText("some text");
        copy({ { "text/uri-list", "file:///home/u/Report%20final.pdf\r\n" } });
        copy({ { "image/png", encodedImage(10, 10, "png") } });
        settle(*monitor);
        // The last entry is the oldest, the text copied first. Its pin is what the check on index
        // 2 looks for after the restart.
        monitor->togglePin(monitor->store().entries().last().id);
        settle(*monitor);
    }
    const ClipboardEntryList saved = ClipboardHistoryCodec::decode(readAll(historyPath())).value();
    // The first monitor went at the end of the block above, so this one can know the history only
    // from the file. Loading needs no start().
    auto reopened = makeMonitor(withFile());
    settle(*reopened);
    // Compares whole entries with the decoded file, so a field changed on loading would fail here
    // even if its text looked right.
    EXPECT_EQ(reopened->store().entries(), saved);
    ASSERT_EQ(contents(*reopened).size(), 3);
    EXPECT_EQ(contents(*reopened)[1], "/home/u/Report final.pdf");
    EXPECT_EQ(reopened->store().entries()[1].preview, "Report final.pdf");
    EXPECT_TRUE(reopened->store().entries()[2].pinned);
    EXPECT_EQ(QDir(assetsPath()).entryList(QDir::Files).size(), 1); // the start-up clean-up kept it
}

// A history's keys are made on the work queue, not by the first copy on the main thread, which
// makes none, not even the copy's own; that copy still finds the older entry it repeats, in
// another normal form, with an entry removed before the keys came.
TEST_F(ClipboardMonitorTest, TheFirstCopyFindsItsRepeatWithKeysMadeOffTheMainThread)
{
    // The accents are separate combining marks here, while the copy below uses the composed
    // letters. The two differ as strings and match only once both are brought to one normal form.
    const QString decomposed = u"Le cafe\u0301 re\u0301sume\u0301 \u4e2d\u6587 \U0001f600 "_qs.repeated(50);
    ClipboardEntryList entries;
    // Entries with an even number are pinned, so entry 80 is, and its pin must still be there
    // after the repeat.
    for (int i = 0; i < 100; ++i)
        entries.append({ QString::number(i), ClipboardItemKind::text,
            QString(decomposed + QString::number(i)), "entry", i % 2 == 0, t0, std::nullopt });
    ASSERT_TRUE(writeFile(historyPath(), ClipboardHistoryCodec::encode(entries)));
    auto monitor = makeMonitor(withFile());
    monitor->remove({ "1" });
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);

    // The counter belongs to the calling thread, so the difference taken after settling shows just
    // the keys made on this one, and keys made on the queue do not count.
    const quint64 before = ClipboardText::canonicalKeysMadeOnThisThread();
    copyText(QString(decomposed + "80").normalized(QString::NormalizationForm_C));
    settle(*monitor);
    EXPECT_EQ(ClipboardText::canonicalKeysMadeOnThisThread() - before, 0u);
    // 100 entries less the removed "1" leave 99. A copy that failed to find its repeat would make
    // it 100.
    ASSERT_EQ(monitor->store().entries().size(), 99);
    EXPECT_EQ(monitor->store().entries().first().id, "80");
    EXPECT_TRUE(monitor->store().entries().first().pinned);
}

TEST_F(ClipboardMonitorTest, AnUnreadableHistoryLosesNeitherItsFileNorItsImages)
{
    const QString digest(64, QLatin1Char('b'));
    // The first entry is well formed and names an image, the second has an unknown kind. That one
    // bad entry makes the whole history unreadable, so the image is no longer named by the loaded
    // history.
    const QByteArray broken
        = "[{\"id\":\"P\",\"kind\":\"image\",\"pinned\":true,\"content\":\"clipboard-history-assets\\/"
        + digest.toUtf8() + ".png\"},{\"kind\":\"bogus\"}]";
    writeFile(historyPath(), broken);
    writeFile(assetsPath() + "/" + digest + ".png", "pinned image");
    writeFile(assetsPath() + "/orphan.png", "x");
    {
        auto monitor = makeMonitor(withFile());
        monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
        copyText("after the damage");
        settle(*monitor);
        EXPECT_EQ(contents(*monitor), QStringList({ "after the damage" }));
    }
    auto reopened = makeMonitor(withFile()); // its start-up clean-up runs on a readable file
    settle(*reopened);
    const QStringList copies = QDir(dir.path()).entryList({ "clipboard-history-corrupt-*.json" });
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readAll(dir.filePath(copies[0])), broken);
    // After the restart, the set-aside copy is the one file that still names this image, and the
    // clean-up keeps it. The orphan, named nowhere, is removed.
    EXPECT_EQ(readAll(assetsPath() + "/" + digest + ".png"), "pinned image");
    EXPECT_FALSE(QFile::exists(assetsPath() + "/orphan.png"));
    EXPECT_EQ(contents(*reopened), QStringList({ "after the damage" }));
}

TEST_F(ClipboardMonitorTest, WithoutAFileTextsLiveInMemoryAndImagesAreNotRecorded)
{
    auto monitor = makeMonitor();
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
    copy({ { "image/png", encodedImage(4, 4, "png") } });
    copyText("kept in memory");
    bool ok = false;
    settle(*monitor);
    // A flush without a history file still reports success, so a quit is not held up by having
    // nowhere to save.
    monitor->flush([&ok](ClipboardHistoryPersistence::Outcome outcome) { ok = outcome.ok; });
    ASSERT_TRUE(waitUntil([&] { return ok; }));
    EXPECT_EQ(contents(*monitor), QStringList({ "kept in memory" }));
    // Neither the history nor the image folder may be created when no file is configured.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ClipboardMonitorTest, ClearingDuringAnImageCaptureDropsItAndItsFile)
{
    std::promise<void> release;
    ClipboardMonitor::Configuration configuration = withFile();
    configuration.imageProcessor = heldUntil(release.get_future().share());
    auto monitor = makeMonitor(configuration);
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
    // Nothing pins this text, so clear() removes it as well and the store ends up empty.
    copyText("pinned text");
    copy({ { "image/png", encodedImage(12, 12, "png") } });
    monitor->clear();
    // Released after clear(), so the finished image reaches a history that was cleared in the
    // meantime. Released earlier, the image could be recorded first and removed as an ordinary
    // entry.
    release.set_value();
    settle(*monitor);
    EXPECT_TRUE(monitor->store().entries().isEmpty());
    EXPECT_TRUE(QDir(assetsPath()).entryList(QDir::Files).isEmpty());
}

// The quit's flush arrives while copies are still on their way: one being prepared behind a slow
// image, one whose notice has not been read yet. What it reports is a file holding them all.
TEST_F(ClipboardMonitorTest, AFlushTakesInEveryCopyNoticedBeforeItEvenOneStillBeingPrepared)
{
    std::promise<void> release;
    ClipboardMonitor::Configuration configuration = withFile();
    configuration.imageProcessor = heldUntil(release.get_future().share());
    auto monitor = makeMonitor(configuration);
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
    copy({ { "image/png", encodedImage(12, 12, "png") } });
    copyText("being prepared");
    // Offered without processing events, so the monitor has not seen the notice when flush() is
    // called and has to look at the pasteboard itself.
    pasteboard.offerText("noticed, not read yet");
    std::optional<ClipboardHistoryPersistence::Outcome> flushed;
    monitor->flush([&flushed](ClipboardHistoryPersistence::Outcome outcome) { flushed = outcome; });
    // The image is let go after the flush was asked for, so the flush had to be waiting for
    // captures that were still unfinished.
    release.set_value();
    ASSERT_TRUE(waitUntil([&] { return flushed.has_value(); }));
    EXPECT_TRUE(flushed->ok);
    const std::optional<ClipboardEntryList> saved = ClipboardHistoryCodec::decode(readAll(historyPath()));
    ASSERT_TRUE(saved);
    QStringList kinds;
    for (const ClipboardEntry& entry : *saved)
        kinds.append(
            entry.kind == ClipboardItemKind::image ? QStringLiteral("image") : entry.content.toString());
    // Newest first: the copies keep the order they were made in, although the image held up the
    // ones behind it.
    EXPECT_EQ(kinds, QStringList({ "noticed, not read yet", "being prepared", "image" }));
}

// A save of a large history outlasts many changes: those made while it runs are merged into the
// one save after it, which writes the newest state.
TEST_F(ClipboardMonitorTest, ChangesMadeWhileASaveRunsAreMergedIntoOneSaveOfTheNewestState)
{
    ClipboardEntryList entries;
    for (int n = 0; n < 12; ++n)
        entries.append(
            { QStringLiteral("ID-%1").arg(n), ClipboardItemKind::text, QStringLiteral("entry %1").arg(n),
                QStringLiteral("entry %1").arg(n), false, QDateTime::currentDateTimeUtc(), std::nullopt });
    // The history is put in the file directly instead of being copied in, so the pin below causes
    // the first save the writer sees.
    ASSERT_TRUE(writeFile(historyPath(), ClipboardHistoryCodec::encode(entries)));
    std::promise<void> release;
    const auto seen = std::make_shared<SavesSeen>();
    ClipboardMonitor::Configuration configuration = withFile();
    configuration.historyWriter
        = slowWriter(seen, std::chrono::milliseconds(0), release.get_future().share());
    auto monitor = makeMonitor(configuration);
    monitor->togglePin(QStringLiteral("ID-0"));
    // Waits until the first save has really begun. Pins set earlier could still be part of it, and
    // the count of 1 expected for it would not hold.
    ASSERT_TRUE(waitUntil([&] {
        const std::lock_guard lock(seen->mutex);
        return seen->started == 1;
    }));
    for (int n = 1; n < 12; ++n)
        monitor->togglePin(QStringLiteral("ID-%1").arg(n));
    release.set_value();
    ASSERT_TRUE(waitUntil([&] { return seen->written().size() == 2; }));
    // Gives a surplus third save time to finish, so the count of two checked next is the final
    // one.
    settle(*monitor);
    const QList<ClipboardEntryList> saves = seen->written();
    ASSERT_EQ(saves.size(), 2);
    const auto pins = [](const ClipboardEntryList& saved) {
        return std::count_if(
            saved.cbegin(), saved.cend(), [](const ClipboardEntry& entry) { return entry.pinned; });
    };
    // The first save holds the state at its start, with the pin of ID-0 alone, although eleven
    // more pins were set before it wrote.
    EXPECT_EQ(pins(saves[0]), 1);
    EXPECT_EQ(saves[1], monitor->store().entries());
    EXPECT_EQ(pins(saves[1]), 12);
}

// The quit's flush has a short time; a save still writing when it runs out is waited for, and
// the saves a burst left are merged, so every copy is in the file when the quit goes on.
TEST_F(ClipboardMonitorTest, EveryCopyOfABurstIsInTheFileWhenAQuitRightAfterItGoesOn)
{
    const auto seen = std::make_shared<SavesSeen>();
    ClipboardMonitor::Configuration configuration = withFile();
    // Each save outlasts the flush's time below.
    configuration.historyWriter = slowWriter(seen, std::chrono::milliseconds(600));
    auto monitor = makeMonitor(configuration);
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
    QStringList copied;
    for (int n = 1; n <= 12; ++n) {
        // Prepending keeps the expected list newest first, the order in which the file holds its
        // entries.
        copied.prepend(QStringLiteral("burst copy %1").arg(n));
        copyText(copied.first());
    }

    const std::optional<QStringList> kept = textsInFileWhenAQuitGoesOn(*monitor, historyPath(), 0.5,
        [&] { return monitor->saveProgress()->movedWithin(std::chrono::milliseconds(1000)); });
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->join(u'|').toStdString(), copied.join(u'|').toStdString());
}

// Between two saves the queue may be busy for long: removing the images no history names any
// more after the first, or preparing a large image copied after it; a copy made meanwhile waits
// for its save behind that work. A quit then waits for the newest history.
TEST_F(ClipboardMonitorTest, AQuitBetweenTwoSavesWaitsForTheNewestHistory)
{
    // The two cases hold the queue at different work, and in both the newest copy comes in behind
    // it without having been saved.
    struct Case {
        const char* name;
        bool heldInRemoval; // otherwise held preparing an image
        const char* inFile;
    };
    for (const Case c : { Case { "image removal", true, "the newest copy|saved first" },
             Case { "image preparation", false, "the newest copy|image|saved first" } }) {
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        std::atomic<bool> holdNext { false };
        std::atomic<bool> held { false };
        const auto holdHere = [&holdNext, &held, released] {
            // The exchange disarms the hold as it is taken, so only one pass through the sweeper
            // or processor stops. The flag set next tells the test that the queue is now standing
            // still.
            if (holdNext.exchange(false)) {
                held = true;
                released.wait();
            }
        };
        QTemporaryDir caseFolder;
        ClipboardMonitor::Configuration configuration;
        configuration.historyFilePath = caseFolder.filePath("clipboard-history.json");
        // The hooks refer to locals of this loop body. These are declared before the monitor and
        // so outlive it, along with any hook still running on its queue.
        configuration.historyAssetSweeper
            = [&c, holdHere](const ClipboardHistoryFolder& folder, const QSet<QString>& kept) {
                  if (c.heldInRemoval)
                      holdHere();
                  ClipboardHistoryPersistence::liveAssetSweeper()(folder, kept);
              };
        const ClipboardImageProcessor live = ClipboardImageProcessor::live();
        configuration.imageProcessor
            = { [&c, holdHere, live](const QByteArray& data, ClipboardImageFormat format) {
                  if (!c.heldInRemoval)
                      holdHere();
                  return live.process(data, format);
              } };
        auto monitor = makeMonitor(configuration);
        // Released however the case ends: the monitor's queue is joined as it goes.
        const std::shared_ptr<void> releaseAtEnd(nullptr, [&release](void*) {
            // The deleter runs although the pointer is null, and before the monitor goes, because
            // it is declared after it. The release has often happened already by then; a second
            // set_value() throws, and the error is dropped since nothing is left to release.
            try {
                release.set_value();
            } catch (const std::future_error&) {
            }
        });
        monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
        // Lets the start-up work pass first, so that the hold is not spent on it.
        settle(*monitor);
        // For the removal case the hold is armed before the copy, so the sweep after its save
        // stops. For the image case "saved first" must be in the file before the hold is armed, so
        // that the image's preparation is what stops.
        if (c.heldInRemoval)
            holdNext = true;
        copyText("saved first");
        if (!c.heldInRemoval) {
            settle(*monitor);
            holdNext = true;
            copy({ { "image/png", encodedImage(12, 12, "png") } });
        }
        // The newest copy must come while the queue is held; made earlier, it could be part of the
        // first save.
        ASSERT_TRUE(waitUntil([&] { return held.load(); })) << c.name;
        copyText("the newest copy");

        // The queue goes on once the quit has looked twice past its flush's time: a quit that
        // gave up at its first look would go on with the first save only.
        int looks = 0;
        const std::optional<QStringList> kept
            = textsInFileWhenAQuitGoesOn(*monitor, configuration.historyFilePath.value(), 0.1, [&] {
                  // Read before the release below, so the second answer still describes the held
                  // queue and not one that has just gone on.
                  const bool moving = monitor->saveProgress()->movedWithin(std::chrono::milliseconds(1000));
                  if (++looks == 2)
                      release.set_value();
                  return moving;
              });
        ASSERT_TRUE(kept) << c.name;
        EXPECT_EQ(kept->join(u'|').toStdString(), c.inFile) << c.name;
    }
}

TEST_F(ClipboardMonitorTest, SwitchingOffDropsWhatIsInFlightAndWhatWasCopiedMeanwhile)
{
    auto monitor = makeMonitor(withFile());
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
    // Not settled on purpose: its capture is still on the way when recording is switched off, and
    // it must not arrive afterwards.
    copyText("in flight");
    monitor->setEnabled(false);
    monitor->stop();
    copyText("while off");
    settle(*monitor);
    monitor->setEnabled(true);
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
    // Polls once more after the restart, since "while off" is still on the pasteboard and must
    // count as old content.
    tick();
    settle(*monitor);
    EXPECT_TRUE(monitor->store().entries().isEmpty());
    copyText("after");
    settle(*monitor);
    EXPECT_EQ(contents(*monitor), QStringList({ "after" }));
}

TEST_F(ClipboardMonitorTest, CommandsSaveAndNotifyEvenWhenNothingChanged)
{
    auto monitor = makeMonitor(withFile());
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
    copyText("a");
    copyText("b");
    settle(*monitor);
    const QString a = monitor->store().entries().last().id;
    // Forgets the notices of the two copies, so the 3 expected below are one for each command.
    changes = 0;
    monitor->togglePin(a);
    // No entry has this id, so nothing is removed, yet listeners are still told.
    monitor->remove({ "nobody" });
    // Keeps the pinned "a" and removes "b", so both the store and the file end with one entry.
    monitor->clear();
    settle(*monitor);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(contents(*monitor), QStringList({ "a" }));
    const ClipboardEntryList saved = ClipboardHistoryCodec::decode(readAll(historyPath())).value();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.first().pinned);
}

TEST_F(ClipboardMonitorTest, BadClipboardContentIsNeverACrash)
{
    auto monitor = makeMonitor(withFile());
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
    // Set for one copy only and taken back before the next, so the later cases fail or pass by
    // their own content.
    pasteboard.ownerGone = true; // the owner died mid-transfer
    copyText("lost");
    pasteboard.ownerGone = false;
    copyText(QString(10 * 1024 * 1024, QLatin1Char('x'))); // over the text limit
    // The two stray bytes are not valid UTF-8, but the text is still recorded. Its start is
    // checked and not what the bytes turn into.
    copy({ { "text/plain", "bad \xff\xfe utf-8" } });
    // A correct PNG signature followed by junk has to be refused when the image is looked into;
    // the label and the first bytes are not enough.
    copy({ { "image/png", "\x89PNG\r\n\x1a\n not really" } });
    copy({ { "image/tiff", "II*\0garbage" } });
    settle(*monitor);
    ASSERT_EQ(monitor->store().entries().size(), 1);
    EXPECT_TRUE(monitor->store().entries().first().content.toString().startsWith("bad "));
}

TEST_F(ClipboardMonitorTest, WhatCopyBackWritesIsNotRecordedAgain)
{
    auto monitor = makeMonitor(withFile());
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
    copyText("older");
    copyText("newer");
    settle(*monitor);
    const ClipboardEntry older = monitor->store().entries().last();
    std::optional<ClipboardCopyBackResult> result;
    monitor->copyBack(
        older, [] { return true; }, [&result](ClipboardCopyBackResult r) { result = r; });
    // Polls after the write, when the pasteboard holds "older" again. Taken for a new copy, it
    // would move that entry to the front.
    tick();
    settle(*monitor);
    // An empty optional does not equal a result, so this also fails if the callback has not run.
    EXPECT_EQ(result, ClipboardCopyBackResult::success);
    EXPECT_EQ(pasteboard.text(), QString("older"));
    EXPECT_EQ(contents(*monitor), QStringList({ "newer", "older" })); // not moved to the front
    EXPECT_TRUE(monitor->lastCopyBackAt());
}

TEST(ClipboardMonitorBatch, CombinedTextNeedsTwoOrMoreTexts)
{
    const QDateTime t = QDateTime::currentDateTimeUtc();
    const ClipboardEntry a { "A", ClipboardItemKind::text, "a", "a", false, t, std::nullopt };
    const ClipboardEntry b { "B", ClipboardItemKind::text, "b", "b", false, t, std::nullopt };
    const ClipboardEntry file { "F", ClipboardItemKind::fileURL, "/f", "f", false, t, std::nullopt };
    // One text, alone or beside a file, gives nothing to combine; two are joined with a line break
    // between them.
    EXPECT_EQ(ClipboardMonitor::combinedTextForBatch({ a }), std::nullopt);
    EXPECT_EQ(ClipboardMonitor::combinedTextForBatch({ a, file }), std::nullopt);
    EXPECT_EQ(ClipboardMonitor::combinedTextForBatch({ a, b }), QString("a\nb"));
}

TEST_F(ClipboardMonitorTest, AFullDiskIsReportedOncePerRunOfFailuresAndSavingGoesOnAfter)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    ClipboardMonitor::Configuration configuration;
    configuration.historyFilePath = disk.filePath("clipboard-history.json");
    auto monitor = makeMonitor(configuration);
    QStringList reports;
    QObject::connect(monitor.get(), &ClipboardMonitor::historySaveFailed,
        [&reports](const QString& message) { reports.append(message); });
    monitor->start(ClipboardMonitor::pollInterval, ClipboardMonitor::StartBehavior::skipCurrent);
    copyText("before");
    settle(*monitor);

    disk.fill();
    // Saving fails for this run of copies, but the signal must come once and not for each failure.
    for (const char* text : { "lost 1", "lost 2", "lost 3" })
        copyText(text);
    settle(*monitor);
    ASSERT_EQ(reports.size(), 1);
    // Dropping the last part of the path leaves the folder, which the message has to name so that
    // the user can tell which disk is full.
    EXPECT_TRUE(reports.constFirst().contains(configuration.historyFilePath->section('/', 0, -2)))
        << reports.constFirst().toStdString();

    disk.release();
    copyText("after");
    settle(*monitor);
    const QByteArray saved = readAll(*configuration.historyFilePath);
    // The copies made while the disk was full stayed in the store, so the first save that succeeds
    // writes them along with the new one.
    for (const char* text : { "lost 1", "lost 3", "after" })
        EXPECT_TRUE(saved.contains(text)) << text;

    disk.fill();
    // The successful save in between ended the first run of failures, so this one is reported
    // again and the total becomes 2.
    copyText("lost again");
    settle(*monitor);
    EXPECT_EQ(reports.size(), 2);
    disk.release();
}
} // namespace
