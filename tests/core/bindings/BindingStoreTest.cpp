/*
 * Runs a BindingStore on real files in a temporary folder. The tests write bytes to the bindings
 * file, load or save through the store, and then look at the file, the backups beside it and the
 * exception thrown. The thread through them is that content the store cannot fully use is copied
 * before anything may replace it, and that one content is copied once. The last tests cover the
 * steps a caller takes before saving: ensureCurrentFileBackedUp, and keepFileChangedElsewhere,
 * which compares the file with what the store last read or wrote.
 */
#include "core/bindings/BindingStore.h"
#include "core/bindings/BindingStoreError.h"
#include "core/foundation/FileError.h"
#include "core/triggers/BindingTriggerResolverError.h"
#include "core/triggers/DirectTriggerResolverError.h"
#include "support/FileContents.h"
#include "support/UnusualFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Gives backups the time part 2025-01-31T08-05-09Z. The single-digit hour, minute and second show
// that the name is zero-padded, and the time in the name uses hyphens where colons would stand.
const QDateTime fixedNow = QDateTime(QDate(2025, 1, 31), QTime(8, 5, 9), Qt::UTC);

// GoogleTest builds a new fixture for each test, so no test sees another's files.
class BindingStoreTest : public ::testing::Test {
protected:
    // Must stay declared before the store, whose initialiser reads this folder's path.
    QTemporaryDir dir;
    // The clock is passed in and stands still, so two backups in one test fall within the same
    // second and their names can be predicted.
    BindingStore store { dir.path(), QStringLiteral("bindings.json"), [] { return fixedNow; } };

    QString path() const { return dir.filePath(QStringLiteral("bindings.json")); }

    // Replaces the whole file behind the store's back. The local QFile flushes and closes on
    // return, so the store sees complete bytes. A failed ASSERT leaves only this helper, not the
    // calling test.
    void writeFile(const QByteArray& bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Gives empty bytes for a file that cannot be opened, so a missing file and an empty one look
    // alike here.
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The pattern leaves out bindings.json itself, and sorting by name makes the lists comparable.
    QStringList backups() const
    {
        return QDir(dir.path())
            .entryList({ QStringLiteral("bindings-backup-*.json") }, QDir::Files, QDir::Name);
    }
};

// Builds one array element as raw JSON. The extra text lands right after the target's closing
// quote, so it must begin with its own comma, as in ,"directKey":"q".
QByteArray binding(const char* id, const char* extra = "", const char* kind = "folder")
{
    return QByteArray(R"({"id":")") + id + R"(","title":"t","subtitle":"s","trigger":"","kind":")" + kind
        + R"(","target":"~")" + extra + "}";
}

// With no file, loadBindings returns the eight seeds without writing them. The first
// loadOrCreateBindings writes those eight, and the second adds three keyless bindings, making 11.
// The third has nothing to add and must not write at all.
TEST_F(BindingStoreTest, FirstRunSeedsSecondBackfillsThirdLeavesTheFileAlone)
{
    EXPECT_EQ(store.loadBindings().size(), 8);
    EXPECT_FALSE(QFileInfo::exists(path()));

    EXPECT_EQ(store.loadOrCreateBindings().size(), 8);
    EXPECT_TRUE(fileBytes().startsWith(
        "[\n  {\n    \"directKey\" : \"x\",\n    \"globalTrigger\" : true,\n"
        "    \"id\" : \"open-clipboard-history\",\n    \"kind\" : \"builtInAction\",\n"));
    EXPECT_EQ(store.loadOrCreateBindings().size(), 11);

    const QByteArray before = fileBytes();
    // Equal bytes alone would not rule out a rewrite with the same content; the modification time
    // does.
    const QDateTime modified = QFileInfo(path()).lastModified();
    EXPECT_EQ(store.loadOrCreateBindings().size(), 11);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(QFileInfo(path()).lastModified(), modified);
    EXPECT_TRUE(backups().isEmpty());
}

// An empty array is a valid list and not a missing file, so the seeds with their keys do not
// return. Only the backfills are added, and nothing needs a backup.
TEST_F(BindingStoreTest, EmptyArrayLoadsEmptyAndIsRefilledWithKeylessBackfills)
{
    writeFile("[]");
    EXPECT_TRUE(store.loadBindings().isEmpty());
    const QList<ActionBinding> completed = store.loadOrCreateBindings();
    ASSERT_EQ(completed.size(), 8);
    for (const ActionBinding& b : completed)
        EXPECT_FALSE(b.directKey);
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(BindingStoreTest, UnreadableContentIsBackedUpOnceAndTheFileKept)
{
    // The object {} is valid JSON yet fails like the broken text, because this file is a bare
    // array and not the enveloped object of the exchange form.
    const QByteArray contents[] = { "{}", "not json", "[", "\xff\xfe", "" };
    for (const QByteArray& content : contents) {
        QTemporaryDir fresh;
        BindingStore corrupt(fresh.path(), QStringLiteral("bindings.json"), [] { return fixedNow; });
        QFile file(corrupt.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Without this the bytes could still sit in the buffer when the store reads the file.
        file.close();
        // Every load names the one copy: made by the first, found again by the next.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_THROW(corrupt.loadOrCreateBindings(), FileError) << content.toStdString();
            EXPECT_EQ(corrupt.loadBackup(),
                QDir(fresh.path()).filePath(QStringLiteral("bindings-backup-2025-01-31T08-05-09Z.json")));
        }
        const QStringList made
            = QDir(fresh.path()).entryList({ QStringLiteral("bindings-backup-*") }, QDir::Files);
        EXPECT_EQ(made, QStringList { QStringLiteral("bindings-backup-2025-01-31T08-05-09Z.json") });
        QFile kept(corrupt.filePath());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), content);
    }
}

TEST_F(BindingStoreTest, DroppedElementsAreBackedUpButNotRewrittenAway)
{
    // The kind web is unknown, so b is dropped while a and c load. The file keeps all three
    // elements and the backup protects b from the next save.
    const QByteArray bytes = "[" + binding("a") + "," + binding("b", "", "web") + "," + binding("c") + "]";
    writeFile(bytes);
    EXPECT_EQ(store.loadBindings().size(), 2);
    EXPECT_EQ(backups().size(), 1);
    EXPECT_EQ(fileBytes(), bytes);

    // Nothing usable is left in a list that is not empty, which is an error and not an empty
    // result. The new content gets a second backup, as it differs from the first.
    writeFile("[" + binding("b", "", "web") + ",7]");
    EXPECT_THROW(store.loadBindings(), BindingStoreError);
    EXPECT_EQ(backups().size(), 2);
}

TEST_F(BindingStoreTest, ALoneSurrogateIsRefusedWithABackupAndNeverRewrittenAltered)
{
    // In a raw string the escape stays as plain characters, so the file holds a JSON escape for
    // half of a surrogate pair.
    const QByteArray bytes = "[" + binding("a")
        + R"(,{"id":"b","title":"T\ud800x","subtitle":"s","trigger":"",)"
        + R"("kind":"folder","target":"~"}])";
    writeFile(bytes);
    const QList<ActionBinding> loaded = store.loadOrCreateBindings();
    for (const ActionBinding& kept : loaded)
        EXPECT_NE(kept.id, QStringLiteral("b"));
    // A question mark is what the lone surrogate could turn into if the title were decoded and
    // written back.
    EXPECT_FALSE(fileBytes().contains("T?x"));
    ASSERT_EQ(backups().size(), 1);
    QFile backup(dir.filePath(backups().constFirst()));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), bytes);
}

TEST_F(BindingStoreTest, AMissingFolderIsCreatedOwnerOnlyOnSave)
{
    const QString folder = dir.filePath(QStringLiteral("named/by/environment"));
    BindingStore named(folder);
    named.loadOrCreateBindings();
    EXPECT_TRUE(QFileInfo::exists(named.filePath()));
    // The mask covers the read, write and execute flags for group and others; Qt keeps each class
    // in its own hexadecimal digit.
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());
}

TEST_F(BindingStoreTest, LoadCanonicalizesKeysAndRefusesDuplicatesWithoutTouchingTheFile)
{
    // The key " Q " is trimmed and put in lower case, and the load writes the tidied form back to
    // the file.
    writeFile("[" + binding("a", R"(,"directKey":" Q ")") + "]");
    EXPECT_EQ(store.loadOrCreateBindings()[0].directKey, QStringLiteral("q"));
    EXPECT_TRUE(fileBytes().contains(R"("directKey" : "q")"));

    // The keys q and Q clash only once both are in canonical form, so the check has to come after
    // that step.
    const QByteArray duplicate
        = "[" + binding("a", R"(,"directKey":"q")") + "," + binding("b", R"(,"directKey":"Q")") + "]";
    writeFile(duplicate);
    EXPECT_THROW(store.loadOrCreateBindings(), DirectTriggerResolverError);
    EXPECT_EQ(fileBytes(), duplicate);
    EXPECT_EQ(backups().size(), 1);
}

TEST_F(BindingStoreTest, RefusedSaveWritesNothingAndCreatesNoFolder)
{
    BindingStore nested(dir.filePath(QStringLiteral("new/folder")));
    // The first seed is a global one. Without its direct key it is a global trigger with nothing
    // to press, which the resolver refuses.
    ActionBinding globalWithoutKey = BindingStore::seedBindings()[0];
    globalWithoutKey.directKey.reset();
    EXPECT_THROW(nested.saveBindings({ globalWithoutKey }), BindingTriggerResolverError);
    // Not even the outer folder exists, so validation runs before any folder is made.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("new"))));

    nested.saveBindings(BindingStore::seedBindings());
    EXPECT_TRUE(QFileInfo::exists(nested.filePath()));
}

TEST_F(BindingStoreTest, BackupsWithinOneSecondDoNotOverwriteEachOther)
{
    // No file means nothing to copy, which is reported as no value and not as an exception.
    EXPECT_FALSE(store.backupCurrentFile());
    writeFile("[1]");
    const auto first = store.backupCurrentFile();
    writeFile("[2]");
    const auto second = store.backupCurrentFile();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // The second copy gets the suffix -2 yet is listed first, because a hyphen sorts before a full
    // stop.
    EXPECT_EQ(backups(),
        (QStringList { QStringLiteral("bindings-backup-2025-01-31T08-05-09Z-2.json"),
            QStringLiteral("bindings-backup-2025-01-31T08-05-09Z.json") }));
    // The file still holds [2], which the second backup already has, so no further copy is made.
    EXPECT_FALSE(store.backupCurrentFileIfNovel());
}

// Reading must fail with a FileError, and the folder must not be replaced by a file.
TEST_F(BindingStoreTest, AFolderWhereTheFileBelongsFailsWithoutDamage)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("bindings.json")));
    EXPECT_THROW(store.loadOrCreateBindings(), FileError);
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

// A pipe, or a file too large to be bindings, is unreadable: the app starts on the seeds and the
// first save after that must back the file up first, which cannot be done, so nothing replaces it.
TEST_F(BindingStoreTest, APipeOrAHugeFileIsUnreadableAndCannotBeBackedUpForASave)
{
    // A plain function pointer suffices, as the lambda below captures nothing.
    struct Case {
        const char* name;
        bool (*make)(const QString&);
    };
    const Case cases[] = {
        { "pipe", unusualfiles::makePipe },
        { "huge",
            [](const QString& path) { return unusualfiles::makeLargeFile(path, 200LL * 1024 * 1024); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the pipe of the previous round; in the first round there is nothing to remove,
        // and the result is ignored.
        QFile::remove(path());
        ASSERT_TRUE(c.make(path()));
        EXPECT_THROW(store.loadOrCreateBindings(), FileError);
        EXPECT_EQ(store.loadBackup(), std::nullopt);
        EXPECT_EQ(store.backupCurrentFileIfNovel(), std::nullopt);
        // Unlike the IfNovel call, which just returns no value, this one throws, so a save that
        // follows it is never reached.
        EXPECT_THROW(store.ensureCurrentFileBackedUp(), FileError);
        EXPECT_TRUE(backups().isEmpty());
    }
    // The huge file comes last in the table, so it is the one still there, at its full 209715200
    // bytes.
    EXPECT_EQ(unusualfiles::sizeOf(path()), 200LL * 1024 * 1024);
}

TEST_F(BindingStoreTest, ASaveAfterAFallbackKeepsOneBackupOfTheReadableFileFirst)
{
    writeFile("[" + binding("mine") + "]");
    // The second call finds the same bytes already copied and adds nothing.
    store.ensureCurrentFileBackedUp();
    store.ensureCurrentFileBackedUp();
    ASSERT_EQ(backups().size(), 1);
    EXPECT_EQ(fileContents(dir.filePath(backups().first())), "[" + binding("mine") + "]");
    // Nothing to lose when there is no file.
    QFile::remove(path());
    store.ensureCurrentFileBackedUp();
    EXPECT_EQ(backups().size(), 1);
}

TEST_F(BindingStoreTest, SavingThroughALinkKeepsTheLinkAndUpdatesTheFileItNames)
{
    QTemporaryDir dotfiles;
    const QString target = dotfiles.filePath(QStringLiteral("bindings.json"));
    // Opening for writing creates the empty file the link will point to; the temporary QFile
    // closes at the end of the statement.
    ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(target, path()));

    store.saveBindings(BindingStore::seedBindings());
    // Renaming a new file over this path would have replaced the link with a regular file and left
    // the linked one out of date.
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(store.loadBindings(), BindingStore::seedBindings());
    EXPECT_TRUE(fileContents(target).contains("open-clipboard-history"));
}

TEST_F(BindingStoreTest, AFileChangedByHandSinceItWasReadIsKeptBeforeItIsReplaced)
{
    // Never read here: nothing is known to compare with.
    writeFile("[" + binding("mine") + "]");
    // The file was written by the test and the store has no earlier content on record, so it
    // reports no change.
    EXPECT_EQ(store.keepFileChangedElsewhere(), std::nullopt);

    const QList<ActionBinding> loaded = store.loadOrCreateBindings();
    EXPECT_EQ(store.keepFileChangedElsewhere(), std::nullopt);
    store.saveBindings(loaded);
    // The store's own save counts as known content and is not mistaken for an edit from elsewhere.
    EXPECT_EQ(store.keepFileChangedElsewhere(), std::nullopt);

    // Touched without a change of bytes: nothing to keep.
    const QByteArray saved = fileBytes();
    // Moves the modification time a minute ahead, so a check by time alone would wrongly report an
    // edit.
    QFile touched(path());
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        touched.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    EXPECT_EQ(store.keepFileChangedElsewhere(), std::nullopt);
    EXPECT_TRUE(backups().isEmpty());

    // A title changed in place, the size and the modification time as they were.
    QByteArray edited = saved;
    const qsizetype title = edited.indexOf("\"title\" : \"t\"");
    ASSERT_GE(title, 0);
    // The t of the value sits 11 characters after the start of the match: seven for the quoted
    // name, three for the spaced colon and one for the opening quote. Swapping one letter keeps
    // the size equal.
    edited[title + 11] = 'u';
    const QDateTime modified = QFileInfo(path()).lastModified();
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write(edited);
    file.setFileTime(modified, QFileDevice::FileModificationTime);
    file.close();
    const std::optional<QString> kept = store.keepFileChangedElsewhere();
    ASSERT_TRUE(kept);
    EXPECT_EQ(backups(), QStringList { QFileInfo(*kept).fileName() });
    EXPECT_EQ(fileContents(*kept), edited);
    // Asked again before the save, the same copy answers.
    EXPECT_EQ(store.keepFileChangedElsewhere(), kept);
    // Saving makes the store's own bytes the known content again, so the edit is no longer
    // reported and its copy remains the only backup.
    store.saveBindings(loaded);
    EXPECT_EQ(store.keepFileChangedElsewhere(), std::nullopt);
    EXPECT_EQ(backups().size(), 1);

    // Replaced by something that cannot be read or copied: the caller is not to save.
    QFile::remove(path());
    // A deleted file holds nothing that could be lost, so it is not treated as a change to keep.
    EXPECT_EQ(store.keepFileChangedElsewhere(), std::nullopt);
    ASSERT_TRUE(unusualfiles::makePipe(path()));
    EXPECT_THROW(store.keepFileChangedElsewhere(), FileError);
}

} // namespace
