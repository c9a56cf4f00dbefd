/*
 * Tests saving the history as numbered snapshots: a higher revision wins, a failed save stays in
 * memory for a later flush, and the clean-up after a save spares images that are still needed.
 * Failures come from putting a plain file where the history folder belongs, so persist meets a
 * real file system error. An image is spared here because a pending snapshot names it, because it
 * is marked in flight, or because its name was given to the constructor. The log sink is static,
 * so it is reset once the expected failure has happened.
 */
#include "ClipboardTestSupport.h"

#include "core/clipboard/ClipboardHistoryCodec.h"
#include "core/clipboard/ClipboardHistoryPersistence.h"
#include "core/foundation/SystemLog.h"

#include <sys/stat.h>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Each text serves as id, content and preview alike; images holds the asset paths that the
// snapshot still needs.
ClipboardPersistenceSnapshot snapshot(
    quint64 revision, const QStringList& texts, const QSet<QString>& images = {})
{
    ClipboardPersistenceSnapshot result { revision, {}, images };
    for (const QString& text : texts)
        result.entries.append({ text, ClipboardItemKind::text, text, text, false, t0, std::nullopt });
    return result;
}

// A missing or unreadable file gives an empty list. value_or returns a list of its own, not a
// reference into the temporary optional, so it lives for the whole loop.
QStringList savedTexts(const QString& path)
{
    QStringList texts;
    for (const ClipboardEntry& entry :
        ClipboardHistoryCodec::decode(readAll(path)).value_or(ClipboardEntryList()))
        texts.append(entry.content.toString());
    return texts;
}

// The history folder is made unusable by putting a plain file where it should be.
struct BlockedFolder {
    // Has to stay above historyDirectory, whose initializer uses it: members are initialized in
    // the order of declaration.
    QTemporaryDir dir;
    QString historyDirectory = dir.filePath("data");
    // Works only while no folder is at that path, so a test removes or moves the folder first.
    void block() { writeFile(historyDirectory, "not a folder"); }
    void unblock()
    {
        QFile::remove(historyDirectory);
        QDir().mkpath(historyDirectory);
    }
};

} // namespace

TEST(ClipboardHistoryPersistence, AnOlderSnapshotNeverReplacesANewerOne)
{
    QTemporaryDir dir;
    const ClipboardHistoryFolder folder(dir.filePath("clipboard-history.json"));
    ClipboardHistoryPersistence persistence(folder, {});
    EXPECT_TRUE(persistence.persist(snapshot(2, { "new" })).ok);
    // Success without a write: revision 2 is already on disk, so the caller has nothing to retry.
    EXPECT_TRUE(persistence.persist(snapshot(1, { "old" })).ok);
    EXPECT_EQ(savedTexts(folder.historyFilePath()), QStringList({ "new" }));
    EXPECT_EQ(persistence.committedRevision(), 2u);

    struct stat status { };
    ::stat(QFile::encodeName(folder.historyFilePath()).constData(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0600);
}

TEST(ClipboardHistoryPersistence, AFailedSaveKeepsTheFileAndIsRetriedByTheFlush)
{
    BlockedFolder blocked;
    const ClipboardHistoryFolder folder(blocked.historyDirectory + "/clipboard-history.json");
    ClipboardHistoryPersistence persistence(folder, {});
    // Nothing above has made the "data" folder, so this save succeeds only if the folder is
    // created on the way.
    ASSERT_TRUE(persistence.persist(snapshot(1, { "first" })).ok);

    QStringList logged;
    SystemLog::setSink([&logged](const QString& line) { logged.append(line); });
    QFile::remove(folder.historyFilePath());
    QDir(blocked.historyDirectory).removeRecursively();
    blocked.block();
    const ClipboardHistoryPersistence::Outcome failed = persistence.persist(snapshot(2, { "second" }));
    SystemLog::setSink({});
    EXPECT_FALSE(failed.ok);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith("Quorvel clipboard-history save failed: "));
    EXPECT_TRUE(persistence.hasPendingSnapshot());
    EXPECT_EQ(persistence.committedRevision(), 1u);

    blocked.unblock();
    EXPECT_TRUE(persistence.flush().ok);
    EXPECT_EQ(savedTexts(folder.historyFilePath()), QStringList({ "second" }));
    EXPECT_FALSE(persistence.hasPendingSnapshot());
    EXPECT_TRUE(persistence.flush().ok); // nothing left to retry
}

TEST(ClipboardHistoryPersistence, ANewerSuccessfulSaveClearsThePendingOne)
{
    BlockedFolder blocked;
    const ClipboardHistoryFolder folder(blocked.historyDirectory + "/clipboard-history.json");
    ClipboardHistoryPersistence persistence(folder, {});
    blocked.block();
    SystemLog::setSink([](const QString&) {});
    EXPECT_FALSE(persistence.persist(snapshot(1, { "a" })).ok);
    SystemLog::setSink({});
    blocked.unblock();
    // Were revision 1 still pending after this, a flush could put the older list back over the
    // newer one.
    EXPECT_TRUE(persistence.persist(snapshot(2, { "b" })).ok);
    EXPECT_FALSE(persistence.hasPendingSnapshot());
}

TEST(ClipboardHistoryPersistence, CleanUpSparesFilesOfPendingAndArrivingStates)
{
    BlockedFolder blocked;
    const ClipboardHistoryFolder folder(blocked.historyDirectory + "/clipboard-history.json");
    const QString assets = folder.assetsDirectory();
    ClipboardHistoryPersistence persistence(folder, { "kept-by-set-aside-copy.png" });
    for (const char* name : { "pending.png", "arriving.png", "orphan.png", "kept-by-set-aside-copy.png" })
        ASSERT_TRUE(writeFile(assets + "/" + name, "x"));

    // A capture's file is written, its snapshot (revision 2) fails to save, then an older user
    // command's snapshot (revision 1) is written: its clean-up must not take the new file.
    persistence.markInFlight("clipboard-history-assets/arriving.png");
    SystemLog::setSink([](const QString&) {});
    // Moved and not deleted, so that the asset files come back with the folder; unblock() would
    // leave an empty one in its place.
    QFile::rename(blocked.historyDirectory, blocked.historyDirectory + "-moved");
    blocked.block();
    EXPECT_FALSE(persistence.persist(snapshot(2, { "b" }, { "clipboard-history-assets/pending.png" })).ok);
    SystemLog::setSink({});
    QFile::remove(blocked.historyDirectory);
    QFile::rename(blocked.historyDirectory + "-moved", blocked.historyDirectory);
    // This snapshot names no images, so by itself its clean-up would take all four files. Three
    // have another holder: the pending revision 2, the in-flight mark and the name given to the
    // constructor.
    EXPECT_TRUE(persistence.persist(snapshot(1, { "a" })).ok);

    EXPECT_TRUE(QFile::exists(assets + "/pending.png"));
    EXPECT_TRUE(QFile::exists(assets + "/arriving.png"));
    EXPECT_TRUE(QFile::exists(assets + "/kept-by-set-aside-copy.png"));
    EXPECT_FALSE(QFile::exists(assets + "/orphan.png"));

    // A dropped capture's file goes once nothing holds it any more.
    persistence.releaseInFlight("clipboard-history-assets/arriving.png", true, false);
    EXPECT_FALSE(QFile::exists(assets + "/arriving.png"));
    // One named by the pending snapshot stays.
    persistence.markInFlight("clipboard-history-assets/pending.png");
    persistence.releaseInFlight("clipboard-history-assets/pending.png", true, false);
    // The in-flight mark is gone, but saving revision 1 did not clear the newer pending snapshot,
    // which still names the file.
    EXPECT_TRUE(QFile::exists(assets + "/pending.png"));
}
