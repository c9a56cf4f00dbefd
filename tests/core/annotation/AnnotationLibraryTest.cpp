/*
 * Exercises a library that keeps an image file and a document file per entry beside one
 * index.json, checking both the entries in memory and the bytes on disk. The fixture opens
 * libraries on a subfolder of a temporary root and gives them a clock that moves on with each
 * call, so order and eviction are predictable. Opening the same folder again shows what was really
 * stored. Other tests damage the index, block a path or inject a failing writer, then check that
 * the library reports it and loses nothing it still needs.
 */
#include "core/annotation/AnnotationLibrary.h"
#include "core/annotation/AnnotationLibraryError.h"
#include "core/annotation/AnnotationLibraryIndex.h"
#include "core/foundation/DataFile.h"
#include "core/foundation/FileError.h"
#include "core/l10n/L10n.h"
#include "support/UnusualFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorvel;
using Source = AnnotationLibraryEntry::Source;

namespace {

class AnnotationLibraryTest : public ::testing::Test {
protected:
    // A subfolder that the fixture does not create itself, so the library has to make it, and its
    // permissions can be checked.
    QString folder() const { return QDir(root.path()).filePath("annotation-library"); }
    // The clock captures the fixture, so a library must not outlive its test. Libraries opened in
    // one test share that clock, which keeps their dates in one common order.
    AnnotationLibrary open(int capacity = 50, AnnotationLibrary::Writer write = {})
    {
        return AnnotationLibrary(
            folder(), capacity, [this] { return tick(); }, std::move(write));
    }
    // Every file of the folder with its bytes: what a failed change must leave as it was.
    QMap<QString, QByteArray> folderContents() const
    {
        QMap<QString, QByteArray> contents;
        for (const QString& name : QDir(folder()).entryList(QDir::Files)) {
            QFile file(QDir(folder()).filePath(name));
            file.open(QIODevice::ReadOnly);
            contents.insert(name, file.readAll());
        }
        return contents;
    }
    // Each call is one second later than the last, starting at 00:00:01, so no two readings are
    // equal and the order by date has no ties.
    QDateTime tick() { return QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(++seconds); }
    // Only the width can be varied. A test that passes an unusual width, such as 999, can tell
    // from the entry whether the save took effect.
    AnnotationLibraryEntry save(
        AnnotationLibrary& library, std::optional<QString> id = std::nullopt, qint64 width = 30)
    {
        return library.save(id, QByteArray("png bytes"), width, 20, { { 30, 20 }, {} }, Source::capture);
    }
    bool exists(const QString& name) const { return QFile::exists(QDir(folder()).filePath(name)); }
    QByteArray indexBytes() const
    {
        QFile file(QDir(folder()).filePath("index.json"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // Creates the folder first, so a test can plant an index before any library has saved there.
    // The old content is cut off, not appended to.
    void writeIndex(const QByteArray& bytes)
    {
        QDir().mkpath(folder());
        QFile file(QDir(folder()).filePath("index.json"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QStringList ids(const AnnotationLibrary& library) const
    {
        QStringList result;
        for (const AnnotationLibraryEntry& entry : library.allEntries())
            result.append(entry.id);
        return result;
    }

    QTemporaryDir root;
    // Read and advanced by tick() alone.
    qint64 seconds = 0;
};

TEST_F(AnnotationLibraryTest, CapacityEvictsTheOldestUnpinnedEntries)
{
    // Even with a capacity of 0 the entry just saved survives: the second save evicts the first
    // entry with both its files, but not itself.
    AnnotationLibrary one = open(0);
    const AnnotationLibraryEntry first = save(one);
    const AnnotationLibraryEntry second = save(one);
    EXPECT_EQ(ids(one), QStringList { second.id });
    EXPECT_FALSE(exists(first.id + ".png"));
    EXPECT_FALSE(exists(first.id + ".annotations.json"));
    EXPECT_TRUE(exists(second.id + ".png"));

    // Opens the folder that still holds `second`. Saving pinnedA and then pinnedB makes three
    // unpinned entries for a capacity of 2, so `second` goes and the two to be pinned stay.
    AnnotationLibrary two = open(2);
    const QString pinnedA = save(two).id;
    const QString pinnedB = save(two).id;
    two.setPinned(true, pinnedA);
    two.setPinned(true, pinnedB);
    // This unnamed entry is the one evicted two saves later. Pinned entries do not count towards
    // the capacity: the third unpinned save exceeds 2, and the oldest unpinned entry goes although
    // pinnedA and pinnedB are older.
    save(two);
    const QString newer = save(two).id;
    const QString newest = save(two).id;
    // Pinned entries come first, then the others with the newest in front. Four remain at a
    // capacity of 2, and a fresh library reads the same order from disk.
    EXPECT_EQ(ids(two), (QStringList { pinnedB, pinnedA, newest, newer }));
    EXPECT_EQ(ids(open(2)), ids(two));
}

TEST_F(AnnotationLibraryTest, WithoutAFolderEverythingStaysInMemory)
{
    // An empty folder path selects the mode without files; the capacity of 2 still applies.
    AnnotationLibrary library(QString(), 2, [this] { return tick(); });
    const AnnotationLibraryEntry first = save(library);
    const AnnotationLibraryEntry kept
        = library.save(std::nullopt, "kept", 5, 5, { { 5, 5 }, {} }, Source::imported);
    EXPECT_EQ(library.imageData(kept.id), "kept");
    EXPECT_EQ(library.document(kept.id).canvasSize, AnnotationSize::make(5, 5));
    library.setPinned(true, kept.id);
    // With `first`, these two saves make three unpinned entries, one over the capacity, so `first`
    // is dropped. The two new ones and the pinned `kept` make the three expected below.
    save(library);
    save(library);
    // The capacity drops the oldest unpinned entry and its files, as on disk.
    EXPECT_EQ(library.allEntries().size(), 3);
    EXPECT_THROW(library.imageData(first.id), AnnotationLibraryError);
    library.remove(kept.id);
    EXPECT_THROW(library.imageData(kept.id), AnnotationLibraryError);
    EXPECT_TRUE(library.removeLeftovers(tick()).isEmpty());
    EXPECT_FALSE(library.openNotice());
    // The temporary root is still empty, so nothing was written there along the way.
    EXPECT_TRUE(QDir(root.path()).isEmpty());
}

TEST_F(AnnotationLibraryTest, SavingByIdUpdatesInPlace)
{
    AnnotationLibrary library = open();
    const AnnotationLibraryEntry first = save(library);
    const AnnotationLibraryEntry other = save(library);
    library.setPinned(true, first.id);
    // The call passes another source on purpose: an update replaces the picture, its size and
    // updatedAt, but id, createdAt, source and pin stay those of the first save.
    const AnnotationLibraryEntry updated
        = library.save(first.id, "new", 99, 77, { { 99, 77 }, {} }, Source::clipboard);
    EXPECT_EQ(updated.id, first.id);
    EXPECT_EQ(updated.createdAt, first.createdAt);
    EXPECT_GT(updated.updatedAt, first.updatedAt);
    EXPECT_EQ(updated.source, Source::capture);
    EXPECT_TRUE(updated.pinned);
    EXPECT_EQ(updated.imageWidth, 99);
    EXPECT_EQ(library.imageData(first.id), QByteArray("new"));
    // The index array lists `first` before `other`, the reverse of the newest-first order that
    // allEntries() gives unpinned entries. The seven keys are id, two dates, source, pin, width
    // and height.
    const QJsonArray stored = QJsonDocument::fromJson(indexBytes()).array();
    EXPECT_EQ(stored.at(0).toObject().value("id").toString(), first.id); // position kept
    EXPECT_EQ(stored.at(0).toObject().keys().size(), 7);
    EXPECT_EQ(stored.at(1).toObject().value("id").toString(), other.id);

    // An id that is well formed but unknown is not adopted. The save makes a new entry under a new
    // id, written in capitals.
    const AnnotationLibraryEntry fresh
        = save(library, QStringLiteral("0A1B2C3D-0000-4000-8000-000000000000"));
    EXPECT_NE(fresh.id, QStringLiteral("0A1B2C3D-0000-4000-8000-000000000000"));
    EXPECT_TRUE(AnnotationLibraryEntry::isValidID(fresh.id));
    EXPECT_EQ(fresh.id, fresh.id.toUpper());
}

TEST_F(AnnotationLibraryTest, ReadingEntriesAndTheirFiles)
{
    AnnotationLibrary library = open();
    // A size of 0 × 0 with its document file gone must still give a usable canvas, so the fallback
    // is raised to 1 × 1.
    const AnnotationLibraryEntry zero
        = library.save(std::nullopt, "png", 0, 0, { { 5, 5 }, {} }, Source::imported);
    QFile::remove(QDir(folder()).filePath(zero.id + ".annotations.json"));
    EXPECT_EQ(library.document(zero.id), (ScreenshotAnnotationDocument { { 1, 1 }, {} }));
    const AnnotationLibraryEntry sized = save(library, std::nullopt, 30);
    QFile damaged(QDir(folder()).filePath(sized.id + ".annotations.json"));
    damaged.open(QIODevice::WriteOnly);
    damaged.write("not json");
    damaged.close();
    // A document that does not parse is treated like a missing one: an empty document of the
    // entry's own size, 30 × 20, with no exception.
    EXPECT_EQ(library.document(sized.id), (ScreenshotAnnotationDocument { { 30, 20 }, {} }));

    QFile::remove(QDir(folder()).filePath(sized.id + ".png"));
    // Unlike the document, the image has no fallback. The lambda catches the error to compare its
    // case and id; if nothing is thrown, it returns a different case and the comparison fails.
    EXPECT_EQ(([&] {
        try {
            library.imageData(sized.id);
        } catch (const AnnotationLibraryError& error) {
            return error;
        }
        return AnnotationLibraryError(AnnotationLibraryError::Case::entryNotFound, {});
    }()),
        AnnotationLibraryError(AnnotationLibraryError::Case::imageDataUnreadable, sized.id));
    EXPECT_THROW(library.document("8D1F0C2A-0000-4000-8000-000000000000"), AnnotationLibraryError);

    // An unknown id makes document() throw, but remove() and setPinned() pass over it and leave
    // the index byte for byte the same.
    const QByteArray before = indexBytes();
    library.remove("8D1F0C2A-0000-4000-8000-000000000000");
    library.setPinned(true, "8D1F0C2A-0000-4000-8000-000000000000");
    EXPECT_EQ(indexBytes(), before);
}

TEST_F(AnnotationLibraryTest, FilesArePrivateAndDatesCountFrom2001)
{
    AnnotationLibrary library(
        folder(), 50, [] { return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC); });
    const AnnotationLibraryEntry entry = save(library);
    EXPECT_EQ(
        QJsonDocument::fromJson(indexBytes()).array().at(0).toObject().value("createdAt").toDouble(-1), 0);
    // The word `struct` is needed because a function named stat hides the type.
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (const QString& name :
        QStringList { entry.id + ".png", entry.id + ".annotations.json", "index.json" }) {
        ASSERT_EQ(::stat(QFile::encodeName(QDir(folder()).filePath(name)).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name.toStdString();
    }
    // The 123 milliseconds check that a date survives the trip through JSON without being cut to
    // whole seconds.
    const QDateTime precise = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 123), Qt::UTC);
    AnnotationLibraryEntry exact { entry.id, precise, precise, Source::clipboard, true, 3, 4 };
    EXPECT_EQ(AnnotationLibraryEntry::fromJson(exact.toJson()), exact);
}

TEST_F(AnnotationLibraryTest, ADamagedIndexLosesOnlyItsBadElementsAndIsSetAside)
{
    AnnotationLibrary first = open();
    const AnnotationLibraryEntry kept = save(first);
    QJsonArray index = QJsonDocument::fromJson(indexBytes()).array();
    // The two broken copies get valid ids of their own. Otherwise they could be dropped as
    // duplicates of `kept`, and the bad source or the absent pin would go untested.
    QJsonObject badSource = index.at(0).toObject();
    badSource["source"] = "scanner";
    badSource["id"] = "11111111-2222-4333-8444-555555555555";
    QJsonObject noPinned = index.at(0).toObject();
    noPinned.remove("pinned");
    noPinned["id"] = "21111111-2222-4333-8444-555555555555";
    QJsonObject escaping = index.at(0).toObject();
    escaping["id"] = "../../outside";
    index.append(badSource);
    index.append(noPinned);
    index.append(escaping);
    index.append(index.at(0)); // listed twice
    const QByteArray damaged = QJsonDocument(index).toJson();
    writeIndex(damaged);
    QFile outside(QDir(root.path()).filePath("outside.png"));
    outside.open(QIODevice::WriteOnly);
    outside.write("keep me");
    outside.close();

    const AnnotationLibraryIndex::Read read = AnnotationLibraryIndex::read(damaged);
    // Of five elements only the first is good. The other four fall to an unknown source, a missing
    // pin, an id that is not UUID shaped and a repeated id.
    EXPECT_EQ(read.droppedCount, 4);
    EXPECT_FALSE(read.error.isEmpty());

    AnnotationLibrary reopened = open(1);
    EXPECT_EQ(ids(reopened), QStringList { kept.id });
    reopened.remove("../../outside");
    const AnnotationLibraryEntry added = save(reopened); // evicts `kept` at capacity 1
    EXPECT_EQ(ids(reopened), QStringList { added.id });
    EXPECT_TRUE(QFile::exists(outside.fileName()));
    // The index as it was found is kept under its own name, with identical bytes, once the library
    // has written a new one.
    const QStringList setAside = QDir(folder()).entryList({ "index-corrupt-*.json" });
    ASSERT_EQ(setAside.size(), 1);
    QFile copy(QDir(folder()).filePath(setAside.first()));
    copy.open(QIODevice::ReadOnly);
    EXPECT_EQ(copy.readAll(), damaged);

    // Now the whole text fails to parse, so no entry is read. The next save sets this version
    // aside as well, beside the first copy and not over it, which makes two.
    writeIndex("{ not json");
    AnnotationLibrary unreadable = open();
    EXPECT_TRUE(unreadable.allEntries().isEmpty());
    save(unreadable);
    EXPECT_EQ(QDir(folder()).entryList({ "index-corrupt-*.json" }).size(), 2);
}

// The start shows this notice on a receipt and writes it to the system log. It says whether any
// entry was read, tells what becomes of the file before the parse detail (which a receipt may cut),
// and ends each sentence once.
TEST_F(AnnotationLibraryTest, ADamagedIndexNoticeSaysWhetherAnyEntryWasReadBeforeItsDetail)
{
    AnnotationLibrary first = open();
    save(first);
    QJsonArray partlyBad = QJsonDocument::fromJson(indexBytes()).array();
    // The id is not UUID shaped and the other keys are absent, so this element is dropped while
    // the good one before it is still read.
    partlyBad.append(QJsonObject { { "id", "x" } });
    const QByteArray partly = QJsonDocument(partlyBad).toJson();
    const QByteArray allBad = QJsonDocument(QJsonArray { QJsonObject { { "id", "x" } } }).toJson();
    const QByteArray broken = R"({"entries": [ {"id": "x", broken)";
    const QString path = QDir(folder()).filePath("index.json");
    const QString noEntryEnglish = "No entry of " + path + " could be read; a copy of it will be kept. ";
    const QString noEntryChinese = "无法读取 " + path + " 中的任何条目，下次保存前会先将该文件另存一份。";
    struct Case {
        QByteArray index;
        ResolvedAppLanguage language;
        QString beforeDetail;
    };
    const Case cases[] = {
        { broken, ResolvedAppLanguage::english, noEntryEnglish },
        { allBad, ResolvedAppLanguage::english, noEntryEnglish },
        { partly, ResolvedAppLanguage::english,
            "Part of " + path + " could not be read; a copy of it will be kept. " },
        { broken, ResolvedAppLanguage::simplifiedChinese, noEntryChinese },
        { partly, ResolvedAppLanguage::simplifiedChinese,
            "无法读取 " + path + " 中的部分条目，下次保存前会先将该文件另存一份。" },
    };
    for (const Case& row : cases) {
        // The language is shared by the whole process and must be set before the notice is made.
        // The expected detail from read() is also made under it, so both sides are in the same
        // language.
        L10n::setCurrent(row.language);
        writeIndex(row.index);
        const std::optional<QString> notice = open().openNotice();
        ASSERT_TRUE(notice) << row.index.toStdString();
        EXPECT_EQ(*notice, row.beforeDetail + AnnotationLibraryIndex::read(row.index).error);
        // Finds a sentence end followed by another, also across closing brackets, as in "..", "。。"
        // or ".).", which would appear if the notice added its own full stop to a detail that
        // already has one.
        EXPECT_FALSE(notice->contains(QRegularExpression(QStringLiteral("[.。][)）]*[.。]"))))
            << notice->toStdString();
    }
    // Puts English back, since tests that run later in the same process share this setting.
    L10n::setCurrent(ResolvedAppLanguage::english);
}

TEST_F(AnnotationLibraryTest, AFailedSaveLeavesTheLibraryAsItWas)
{
    AnnotationLibrary library = open();
    const AnnotationLibraryEntry kept = save(library);
    const QByteArray index = indexBytes();
    // A non-empty folder where the document file goes cannot be replaced.
    const QString documentPath = QDir(folder()).filePath(kept.id + ".annotations.json");
    ASSERT_TRUE(QFile::remove(documentPath));
    ASSERT_TRUE(QDir().mkpath(documentPath + "/blocker"));
    // The width of 999 would show in the entry if the failed update had reached the list in
    // memory.
    EXPECT_THROW(save(library, kept.id, 999), FileError);
    EXPECT_EQ(library.allEntries(), QList<AnnotationLibraryEntry> { kept });
    EXPECT_EQ(indexBytes(), index);

    // The folder itself cannot be created: nothing changes either.
    AnnotationLibrary blocked(QDir(folder()).filePath(kept.id + ".png/library"));
    EXPECT_THROW(save(blocked), FileError);
    EXPECT_TRUE(blocked.allEntries().isEmpty());
}

TEST_F(AnnotationLibraryTest, AnIndexThatCannotBeOpenedIsNeverReplaced)
{
    // Written by an earlier run, then moved aside; the index is left as a link to it.
    AnnotationLibrary earlier(QDir(root.path()).filePath("elsewhere"), 50, [this] { return tick(); });
    const AnnotationLibraryEntry kept = save(earlier);
    const QString index = QDir(folder()).filePath("index.json");
    ASSERT_TRUE(QDir().mkpath(folder()));
    // Linked to a folder, the index cannot be opened, not even by root.
    ASSERT_TRUE(QFile::link(QDir(root.path()).filePath("elsewhere"), index));

    AnnotationLibrary library = open();
    EXPECT_TRUE(library.allEntries().isEmpty());
    // An index that exists but cannot be opened is not the same as an absent one. Saving over it
    // would lose entries that nobody has read, so the save must fail, and it must leave no image
    // behind.
    EXPECT_THROW(save(library), FileError);
    EXPECT_TRUE(QFileInfo(index).isSymLink());
    EXPECT_TRUE(QDir(folder()).entryList({ "*.png" }).isEmpty());

    // Once it reads again, its entries are kept beside the new one.
    ASSERT_TRUE(QFile::remove(index));
    ASSERT_TRUE(QFile::link(QDir(root.path()).filePath("elsewhere/index.json"), index));
    // The same library object is used, not a new one: the save has to read the index again, or it
    // would write a list without `kept`.
    const AnnotationLibraryEntry added = save(library);
    EXPECT_EQ(ids(library), (QStringList { added.id, kept.id }));
}

TEST(AnnotationLibraryEntry, OnlyUuidShapedIdsAreAccepted)
{
    // Both capital and small hexadecimal digits are accepted, though new ids are written in
    // capitals.
    for (const char* id : { "0A1B2C3D-0000-4000-8000-000000000000", "0a1b2c3d-0000-4000-8000-00000000000f" })
        EXPECT_TRUE(AnnotationLibraryEntry::isValidID(id)) << id;
    // In order: empty, a path, one digit short, a trailing line break, a slash for a hyphen and a
    // letter that is not hexadecimal. The line break matters because `$` in a regular expression
    // can match just before it.
    for (const char* id :
        { "", "../x", "0A1B2C3D-0000-4000-8000-00000000000", "0A1B2C3D-0000-4000-8000-000000000000\n",
            "0A1B2C3D/0000-4000-8000-000000000000", "GA1B2C3D-0000-4000-8000-000000000000" })
        EXPECT_FALSE(AnnotationLibraryEntry::isValidID(id)) << id;
}

TEST_F(AnnotationLibraryTest, APipeOrAHugeIndexIsNeverReplaced)
{
    const QString index = QDir(folder()).filePath("index.json");
    QDir().mkpath(folder());
    // Opening a pipe for reading normally waits for a writer, so a library that did so here would
    // hang the test. The second round uses a regular file of 200 MiB.
    for (const bool pipe : { true, false }) {
        SCOPED_TRACE(pipe ? "pipe" : "huge");
        QFile::remove(index);
        ASSERT_TRUE(
            pipe ? unusualfiles::makePipe(index) : unusualfiles::makeLargeFile(index, 200LL * 1024 * 1024));
        AnnotationLibrary library = open();
        EXPECT_TRUE(library.allEntries().isEmpty());
        EXPECT_THROW((void)save(library), FileError);
        // True in the first round and false in the second, so one line checks that the pipe is
        // still a pipe and that the large file did not turn into one.
        EXPECT_EQ(unusualfiles::isPipe(index), pipe);
        if (!pipe) {
            EXPECT_EQ(unusualfiles::sizeOf(index), 200LL * 1024 * 1024);
        }
    }
}

TEST_F(AnnotationLibraryTest, AFailedWriteAtAnyStepChangesNothingTheIndexNeeds)
{
    // The library at capacity: the next new entry evicts the oldest, whose files the old index needs.
    struct Case {
        const char* failing; // the write that fails, by the end of its file name
        bool update;
    };
    // The new entry is failed at each of its three files, the update at its image and at the
    // index.
    for (const Case& failure : { Case { ".png", false }, Case { ".annotations.json", false },
             Case { "index.json", false }, Case { "index.json", true }, Case { ".png", true } }) {
        SCOPED_TRACE(std::string(failure.failing) + (failure.update ? " update" : " new"));
        // Each case starts from an empty folder; entries left by the case before would change what
        // is evicted.
        QDir(folder()).removeRecursively();
        bool failing = false;
        AnnotationLibrary library = open(2, [&](const QString& path, const QByteArray& bytes) {
            // An updated entry's files are first written under a temporary name beside them.
            if (failing && path.section(".tmp-", 0, 0).endsWith(failure.failing))
                return AtomicFile::Outcome { false, "No space left on device" };
            return DataFile::write(path, bytes, 0600);
        });
        const AnnotationLibraryEntry oldest = save(library);
        const AnnotationLibraryEntry newer = save(library);
        const QMap<QString, QByteArray> before = folderContents();
        const QList<AnnotationLibraryEntry> entries = library.allEntries();

        failing = true;
        EXPECT_THROW(library.save(failure.update ? std::optional(oldest.id) : std::nullopt,
                         QByteArray("other png"), 5, 5, { { 5, 5 }, {} }, Source::capture),
            FileError);
        // Compares every file name and its bytes, so a leftover temporary file, a half-made entry
        // or an early eviction would all show.
        EXPECT_EQ(folderContents(), before);
        EXPECT_EQ(library.allEntries(), entries);

        // The same library must still work after the failure. This save goes through and only now
        // evicts the oldest entry, so the failed attempt left neither the list nor the capacity
        // count wrong.
        failing = false;
        const AnnotationLibraryEntry added = save(library);
        EXPECT_EQ(ids(library), (QStringList { added.id, newer.id }));
        EXPECT_FALSE(exists(oldest.id + ".png"));
    }
}

TEST_F(AnnotationLibraryTest, AFailedIndexWriteKeepsPinsAndRemovedEntries)
{
    bool failing = false;
    AnnotationLibrary library = open(50, [&](const QString& path, const QByteArray& bytes) {
        if (failing)
            return AtomicFile::Outcome { false, "No space left on device" };
        return DataFile::write(path, bytes, 0600);
    });
    const AnnotationLibraryEntry entry = save(library);
    const QMap<QString, QByteArray> before = folderContents();
    failing = true;
    EXPECT_THROW(library.setPinned(true, entry.id), FileError);
    // The comparison below includes the entry's own files, so a removal whose index write fails
    // must not have cost them: the old index still names them.
    EXPECT_THROW(library.remove(entry.id), FileError);
    EXPECT_EQ(library.allEntries(), QList<AnnotationLibraryEntry> { entry });
    EXPECT_EQ(folderContents(), before);
}

TEST_F(AnnotationLibraryTest, OnlyUnfinishedWritesAreSweptAndFilesNoEntryNamesStay)
{
    AnnotationLibrary writer = open();
    const AnnotationLibraryEntry first = save(writer);
    const AnnotationLibraryEntry second = save(writer);
    const QString copiedIn = AnnotationLibraryEntry::newID();
    const QStringList unfinished { "index.json.tmp-3k9z", first.id + ".png.tmp-a1" };
    // None of these is an unfinished write. The first two look exactly like an entry's files but
    // no index names them, and the last only adds an ending to a real file name.
    const QStringList others { copiedIn + ".png", copiedIn + ".annotations.json", "notes.txt", "holiday.png",
        first.id + ".png.orig" };
    for (const QString& name : unfinished + others) {
        QFile file(QDir(folder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Taken from the real clock and not from tick(), because the file system stamps the new files
    // with real time; five seconds ahead puts it past them all.
    const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(5);
    QStringList entryFiles;
    for (const QString& id : { first.id, second.id })
        entryFiles << id + ".png" << id + ".annotations.json";

    // A whole index that does not name the files copied in.
    QStringList removed = open().removeLeftovers(later);
    // The order of the returned names is not part of the check. Ids start with a digit or a
    // capital, so they sort before "index".
    removed.sort();
    EXPECT_EQ(removed, (QStringList { first.id + ".png.tmp-a1", "index.json.tmp-3k9z" }));

    // An index damaged so that no entry reads: a save writes one naming only the new entry, and
    // neither that save nor the next start takes the earlier entries' files.
    writeIndex(R"({"entries":"oops"})");
    AnnotationLibrary damaged = open();
    // The two unfinished writes are already gone, so an empty answer means that no other file was
    // taken for one.
    EXPECT_TRUE(damaged.removeLeftovers(later).isEmpty());
    const AnnotationLibraryEntry added = save(damaged);
    const QStringList corruptCopies = QDir(folder()).entryList({ "index-corrupt-*" });
    ASSERT_EQ(corruptCopies.size(), 1);
    AnnotationLibrary reopened = open();
    EXPECT_EQ(ids(reopened), QStringList { added.id });
    EXPECT_TRUE(reopened.removeLeftovers(later).isEmpty());
    // `first` and `second` are in no index any more, yet their files stay and can still be
    // recovered along with the copy of the damaged index.
    for (const QString& name : others + entryFiles + corruptCopies)
        EXPECT_TRUE(exists(name)) << name.toStdString();
    QFile copy(QDir(folder()).filePath(corruptCopies.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), R"({"entries":"oops"})");
}
} // namespace
