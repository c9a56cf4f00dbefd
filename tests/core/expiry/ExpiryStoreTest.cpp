/*
 * Checks how ExpiryStore keeps a list of expiries as JSON in one folder, mostly against real files
 * in a temporary folder. The fixture writes raw bytes behind the store's back, pins their
 * modification time and lists the copies the store sets aside. Loading bytes that do not decode
 * gives an empty list, a copy named after the file's modification second, and a notice; the next
 * save then replaces the file. A save throws FileError and leaves the old file in place when that
 * file cannot be read or copied aside, or when a date is out of range. Tests that switch the
 * language set it back to English.
 */
#include "core/expiry/ExpiryStore.h"
#include "ExpiryTestSupport.h"
#include "core/expiry/ExpiryCardText.h"
#include "core/foundation/FileError.h"
#include "core/l10n/L10n.h"
#include "support/UnusualFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace quorvel;
using namespace quorvel::expirytest;

namespace {

// Builds the same items on each call, so a loaded list can be compared with a fresh one. Item i
// gets the id "i", the amount 9.9 + i and an expiry at 09:00 UTC i days after 1 January 2026, so
// items differ and a changed order shows.
QList<TrackedExpiry> sampleItems(int count)
{
    QList<TrackedExpiry> items;
    for (int i = 0; i < count; ++i) {
        TrackedExpiry tracked = item(QString::number(i), ExpiryCycle::monthly,
            QDateTime(QDate(2026, 1, 1).addDays(i), QTime(9, 0), QTimeZone::utc()));
        tracked.amount = 9.9 + i;
        tracked.currency = u"CNY"_qs;
        items.append(tracked);
    }
    return items;
}

class ExpiryStoreTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Puts bytes in place without going through the store. The modification time is pinned because
    // the name of a set-aside copy is derived from it. A failed ASSERT here leaves this helper,
    // not the test that called it.
    void writeRaw(const QByteArray& bytes, qint64 modifiedSeconds = 1700000000) const
    {
        QFile file(path(u"expiries.json"_qs));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        setModified(path(u"expiries.json"_qs), modifiedSeconds, 0);
    }
    static void setModified(const QString& file, qint64 seconds, long nanoseconds)
    {
        // utimensat takes the access time first and the modification time second; both get the
        // same value.
        const timespec times[2] = { { static_cast<time_t>(seconds), nanoseconds },
            { static_cast<time_t>(seconds), nanoseconds } };
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    }
    QStringList corruptCopies() const
    {
        return QDir(dir.path())
            .entryList({ ExpiryStore::corruptCopyPrefix + u"*"_qs }, QDir::Files, QDir::Name);
    }
    // An unreadable file gives the same empty result as an empty one. An absolute name also works,
    // since QDir::filePath returns it unchanged; some tests pass store.filePath().
    QByteArray contents(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Must stay declared before the store: members are built in this order, and the store's
    // initializer reads dir.path().
    QTemporaryDir dir;
    ExpiryStore store { dir.path() };
};

TEST_F(ExpiryStoreTest, MissingFileIsAnEmptyListAndTouchesNothing)
{
    EXPECT_TRUE(store.load().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(ExpiryStoreTest, SavesOwnerOnlyIntoNewFoldersAndLoadsInOrder)
{
    // None of the three folders exists yet, so the save has to create them.
    const ExpiryStore nested(path(u"a/b/c"_qs));
    const QList<TrackedExpiry> items = sampleItems(3);
    nested.save(items);
    EXPECT_EQ(nested.load(), items);
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(nested.filePath()).constData(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Saving an empty list writes "[]" and does not remove the file.
    nested.save({});
    EXPECT_EQ(contents(u"a/b/c/expiries.json"_qs), "[]");
    EXPECT_TRUE(nested.load().isEmpty());
}

TEST_F(ExpiryStoreTest, UndecodableFilesAreSetAsideOnceAndReadAsEmpty)
{
    // Takes the brackets off an encoded list of two good items and adds a third with a cycle that
    // does not exist. One bad item must make the whole list undecodable, rather than be dropped
    // quietly and lost at the next save.
    const QByteArray unknownCycle = "[" + ExpiryStore::encode(sampleItems(2)).mid(1).chopped(1)
        + ",{\"id\":\"x\",\"name\":\"x\","
          "\"category\":\"domain\",\"expiryDate\":\"2025-01-05T00:00:00Z\",\"cycle\":\"fortnightly\"}]";
    // A file of zero bytes counts as damaged too, unlike a missing file or "[]".
    for (const QByteArray& damaged :
        { QByteArray(), QByteArray("{}"), QByteArray("[{\"id\":"), unknownCycle }) {
        // Each round uses the same modification second, so a copy left from the round before would
        // push the next one to a numbered name.
        for (const QString& copy : corruptCopies())
            QFile::remove(path(copy));
        writeRaw(damaged, 1700000000);
        EXPECT_TRUE(store.load().isEmpty());
        // The second load meets the same damage again and must recognise the existing copy instead
        // of making another.
        EXPECT_TRUE(store.load().isEmpty());
        EXPECT_EQ(corruptCopies(), QStringList { u"expiries-corrupt-1700000000.json"_qs })
            << damaged.constData();
        EXPECT_EQ(contents(corruptCopies().first()), damaged);
        EXPECT_EQ(contents(u"expiries.json"_qs), damaged) << "the damaged file stays until a save";
    }
}

TEST_F(ExpiryStoreTest, ASetAsideFileIsNamedWithItsCopy)
{
    // JSON cut off in the middle of a string, as a partly written file would look.
    writeRaw("[{\"name\": \"Passp", 1700000000);
    EXPECT_TRUE(store.load().isEmpty());
    // ASSERT rather than EXPECT, because the lines below dereference the optional.
    ASSERT_TRUE(store.unreadableNotice());
    EXPECT_TRUE(store.unreadableNotice()->contains(store.filePath()))
        << store.unreadableNotice()->toStdString();
    EXPECT_TRUE(store.unreadableNotice()->contains(path(u"expiries-corrupt-1700000000.json"_qs)))
        << store.unreadableNotice()->toStdString();
    // Once a save replaced it, the list reads well and nothing is told.
    store.save(sampleItems(1));
    EXPECT_EQ(store.load().size(), 1);
    EXPECT_FALSE(store.unreadableNotice());
}

// The damaged list is only copied: the notice must not claim it is gone or already replaced.
TEST_F(ExpiryStoreTest, TheNoticeSaysTheDamagedFileWasCopiedAndStaysUntilTheNextSave)
{
    const QByteArray damaged = "[{\"name\": \"Passp";
    const QString copy = path(u"expiries-corrupt-1700000000.json"_qs);
    // Whole sentences are compared, so a change to the wording in either language has to be made
    // here as well.
    const std::pair<ResolvedAppLanguage, QString> cases[] = {
        { ResolvedAppLanguage::english,
            path(u"expiries.json"_qs) + u" could not be read, so it was copied aside as "_qs + copy
                + u" and left in place until the next save."_qs },
        { ResolvedAppLanguage::simplifiedChinese,
            u"无法读取 "_qs + path(u"expiries.json"_qs) + u"，已将其复制一份为 "_qs + copy
                + u"，原文件保留到下次保存。"_qs },
    };
    for (const auto& [language, notice] : cases) {
        L10n::setCurrent(language);
        // The bytes and the time are the same in both rounds, so the second finds the first
        // round's copy and the name in the notice gets no counter.
        writeRaw(damaged);
        EXPECT_TRUE(store.load().isEmpty());
        EXPECT_EQ(store.unreadableNotice().value_or(QString()).toStdString(), notice.toStdString());
        EXPECT_EQ(contents(u"expiries.json"_qs), damaged);
        EXPECT_EQ(contents(u"expiries-corrupt-1700000000.json"_qs), damaged);
    }
    // The language is not part of the fixture and would otherwise stay set for the tests that
    // follow.
    L10n::setCurrent(ResolvedAppLanguage::english);
}

TEST(ExpiryStoreInMemory, KeepsItsItemsWithoutAFile)
{
    // Without a folder the store has no file path and keeps the list in memory. It still passes
    // through save and load, even on a const store.
    const ExpiryStore store { QString() };
    EXPECT_TRUE(store.filePath().isEmpty());
    EXPECT_TRUE(store.load().isEmpty());
    const QList<TrackedExpiry> items = sampleItems(3);
    store.save(items);
    EXPECT_EQ(store.load(), items);
    store.save({});
    EXPECT_TRUE(store.load().isEmpty());
    EXPECT_FALSE(store.unreadableNotice());
}

TEST_F(ExpiryStoreTest, EmptyArrayNeedsNoCopy)
{
    // A valid empty list gives the same result as a damaged file, so the missing copy is what
    // tells them apart.
    writeRaw("[]");
    EXPECT_TRUE(store.load().isEmpty());
    EXPECT_TRUE(corruptCopies().isEmpty());
}

TEST_F(ExpiryStoreTest, CopyNameUsesTruncatedSecondsAndACounterWhenTaken)
{
    writeRaw("not json", 0);
    // The time is 1700000000.9 s. Rounding would name the copy 1700000001, while the expected name
    // has the fraction cut off.
    setModified(path(u"expiries.json"_qs), 1700000000, 900000000);
    // A second store in the same folder with another file name. Its copies get the same prefix and
    // so compete for the same names.
    const ExpiryStore otherName(dir.path(), u"elsewhere.json"_qs);
    QFile::copy(path(u"expiries.json"_qs), path(u"elsewhere.json"_qs));
    // QFile::copy makes a new file with its own modification time, so the time has to be set
    // again.
    setModified(path(u"elsewhere.json"_qs), 1700000000, 900000000);
    store.load();
    EXPECT_EQ(corruptCopies(), QStringList { u"expiries-corrupt-1700000000.json"_qs });

    // Different damage within the same second keeps both.
    writeRaw("also not json", 1700000000);
    store.load();
    // The numbered copy comes first in the sorted list because "-" sorts before ".".
    EXPECT_EQ(corruptCopies(),
        (QStringList { u"expiries-corrupt-1700000000-2.json"_qs, u"expiries-corrupt-1700000000.json"_qs }));
    EXPECT_EQ(contents(u"expiries-corrupt-1700000000-2.json"_qs), "also not json");
    otherName.load(); // same bytes as the first copy: nothing new
    EXPECT_EQ(corruptCopies().size(), 2);
}

TEST_F(ExpiryStoreTest, SavingOverADamagedFileKeepsItsCopy)
{
    // This is well-formed JSON, but an object where the list should be, so it is treated as
    // damage.
    writeRaw("{\"newer\": true}");
    EXPECT_TRUE(store.load().isEmpty());
    const QList<TrackedExpiry> added = sampleItems(1);
    store.save(added);
    EXPECT_EQ(store.load(), added);
    ASSERT_EQ(corruptCopies().size(), 1);
    EXPECT_EQ(contents(corruptCopies().first()), "{\"newer\": true}");
}

TEST_F(ExpiryStoreTest, AFileDamagedAfterTheLoadIsStillSetAside)
{
    store.save(sampleItems(2));
    EXPECT_EQ(store.load().size(), 2);
    // The store has just loaded this file without trouble. The save must look at the bytes now on
    // disk and not rely on that earlier load, or the edit would be overwritten without a copy.
    writeRaw("[{\"hand\": \"edited\"}]");
    store.save(sampleItems(1));
    ASSERT_EQ(corruptCopies().size(), 1);
    EXPECT_EQ(contents(corruptCopies().first()), "[{\"hand\": \"edited\"}]");
}

TEST_F(ExpiryStoreTest, RefusesToReplaceAFileItCannotRead)
{
    // A folder where the file should be cannot be read, not even by root.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"expiries.json"_qs));
    EXPECT_TRUE(store.load().isEmpty());
    // The user is shown where it is and that it is kept, not an empty list.
    ASSERT_TRUE(store.unreadableNotice());
    EXPECT_TRUE(store.unreadableNotice()->contains(store.filePath()))
        << store.unreadableNotice()->toStdString();
    // Since the content is unknown and cannot be copied aside, the save has to fail rather than
    // replace it.
    EXPECT_THROW(store.save(sampleItems(1)), FileError);
    EXPECT_TRUE(QFileInfo(store.filePath()).isDir());
    EXPECT_TRUE(corruptCopies().isEmpty());
}

TEST_F(ExpiryStoreTest, NeverWritesADateItCouldNotReadBack)
{
    store.save(sampleItems(1));
    const QByteArray before = contents(store.filePath());
    // 23:30 at one hour behind UTC is 00:30 on 1 January 10000 in UTC, a year too far.
    const QDateTime tooLate(QDate(9999, 12, 31), QTime(23, 30), QTimeZone(-3600));
    // 00:30 at one hour ahead of UTC is 23:30 of the day before year 1 in UTC.
    const QDateTime tooEarly(QDate(1, 1, 1), QTime(0, 30), QTimeZone(3600));
    // The start date is checked as well as the expiry date.
    for (const bool asStart : { false, true }) {
        for (const QDateTime& date : { tooLate, tooEarly }) {
            // The first item is fine and the second is not. The save is refused as a whole, and
            // the bytes of the earlier save stay untouched.
            QList<TrackedExpiry> items = sampleItems(2);
            if (asStart)
                items[1].startDate = date;
            else
                items[1].expiryDate = date;
            EXPECT_THROW(store.save(items), FileError) << date.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(contents(store.filePath()), before);
        }
    }
    QList<TrackedExpiry> edge = sampleItems(1);
    // The last minute of the year 9999 in UTC is still within range and must survive the round
    // trip.
    edge[0].expiryDate = QDateTime(QDate(9999, 12, 31), QTime(23, 59), QTimeZone::utc());
    store.save(edge);
    EXPECT_EQ(store.load(), edge);
}

TEST_F(ExpiryStoreTest, RefusesToReplaceADamagedFileItCannotCopyAside)
{
    writeRaw("[{\"category\":\"spaceship\"}]", 1700000000);
    // Every name the copy could take is held by other content.
    for (int counter = 1; counter <= 100; ++counter) {
        const QString suffix = counter == 1 ? QString() : u"-"_qs + QString::number(counter);
        QFile taken(path(u"expiries-corrupt-1700000000"_qs + suffix + u".json"_qs));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("other");
    }
    // A failed copy does not make the load throw; it is the later save that refuses.
    EXPECT_TRUE(store.load().isEmpty());
    // Caught by hand rather than with EXPECT_THROW because the message is checked too. The words
    // looked for are English, so this relies on the current language being English.
    try {
        store.save(sampleItems(1));
        ADD_FAILURE() << "the save went ahead";
    } catch (const FileError& error) {
        EXPECT_TRUE(error.description().contains(u"left unchanged"_qs)) << error.what();
    }
    EXPECT_EQ(contents(u"expiries.json"_qs), "[{\"category\":\"spaceship\"}]");
}

TEST_F(ExpiryStoreTest, KillingASaveLeavesTheOldOrTheNewFileWhole)
{
    const QList<TrackedExpiry> before = sampleItems(2);
    // A long list makes each save take longer, which raises the chance that the kill lands in the
    // middle of one.
    const QList<TrackedExpiry> after = sampleItems(3000);
    store.save(before);
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The child sends one byte through this pipe, so that the parent does not start its rounds
        // before the child runs.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            const char started = 's';
            (void)::write(ready[1], &started, 1);
            // Never leaves the loop, so the child cannot return into the test runner or run the
            // destructor that removes the shared temporary folder.
            for (;;)
                store.save(after);
        }
        ::close(ready[1]);
        // The parent has closed its own write end, so if the child dies early this read returns 0
        // and the assertion fails instead of blocking forever.
        char started = 0;
        ASSERT_EQ(::read(ready[0], &started, 1), 1);
        ::close(ready[0]);
        // Let the child get into its writes for a varying number of load rounds, then kill it.
        for (int round = 0; round < attempt * 3; ++round)
            (void)store.load();
        ::kill(child, SIGKILL);
        // Waiting reaps the child and makes sure it has stopped writing before the final load.
        int status = 0;
        ::waitpid(child, &status, 0);
        const QList<TrackedExpiry> loaded = store.load();
        // Both lists are allowed: the kill may come before the first replacement, and in later
        // attempts the file may already hold the long list.
        EXPECT_TRUE(loaded == before || loaded == after)
            << "attempt " << attempt << ": " << loaded.size() << " items";
        // Also covers the loads made while the child was saving: had one of them seen half a file,
        // a copy would have been set aside.
        EXPECT_TRUE(corruptCopies().isEmpty());
    }
}

TEST_F(ExpiryStoreTest, APipeOrAHugeFileLoadsAsEmptyAndIsNeverReplaced)
{
    const QString file = path(u"expiries.json"_qs);
    // Opening a pipe that has no writer normally blocks, and reading 200 MiB takes a lot of
    // memory. The load must give up on both without hanging or copying.
    for (const bool pipe : { true, false }) {
        SCOPED_TRACE(pipe ? "pipe" : "huge");
        QFile::remove(file);
        ASSERT_TRUE(
            pipe ? unusualfiles::makePipe(file) : unusualfiles::makeLargeFile(file, 200LL * 1024 * 1024));
        EXPECT_TRUE(store.load().isEmpty());
        EXPECT_THROW(store.save(sampleItems(1)), FileError);
        // Shows that the refused save left the same kind of file behind: still a pipe in the first
        // round, still not one in the second.
        EXPECT_EQ(unusualfiles::isPipe(file), pipe);
        EXPECT_TRUE(corruptCopies().isEmpty());
    }
    EXPECT_EQ(unusualfiles::sizeOf(file), 200LL * 1024 * 1024);
}

TEST_F(ExpiryStoreTest, ItsRefusalsSpeakTheLanguageOfTheAlertTheyAppearIn)
{
    QList<TrackedExpiry> undatable = sampleItems(1);
    undatable[0].expiryDate = QDateTime(QDate(1, 1, 1), QTime(0, 30), QTimeZone(3600));
    // Creates a plain file. The store below wants a folder inside it, which cannot be made, so its
    // save fails on the folder.
    ASSERT_TRUE(QFile(path(u"blocker"_qs)).open(QIODevice::WriteOnly));
    const ExpiryStore underAFile(path(u"blocker/expiry"_qs));
    // The stores are held by reference, so they must outlive the table. The expected sentences are
    // fetched for Chinese by name while English is still current.
    const struct {
        const ExpiryStore& store;
        QList<TrackedExpiry> items;
        QString chinese;
    } cases[] = {
        { store, undatable,
            L10n::string(L10nKey::expiryStoreDateOutOfRangeFormat, ResolvedAppLanguage::simplifiedChinese) },
        { underAFile, sampleItems(1),
            L10n::string(L10nKey::expiryStoreFolderFailedFormat, ResolvedAppLanguage::simplifiedChinese) },
    };
    // Switched after both stores were built, so the refusal has to take its language at the time
    // it fails.
    L10n::setCurrent(ResolvedAppLanguage::simplifiedChinese);
    for (const auto& refusal : cases) {
        try {
            refusal.store.save(refusal.items);
            ADD_FAILURE() << "the save went ahead";
        } catch (const FileError& error) {
            // Every word of the table's sentence around its arguments.
            for (const QString& words : refusal.chinese.split(u"%@"_qs))
                EXPECT_TRUE(error.description().contains(words)) << error.what();
        }
    }
    L10n::setCurrent(ResolvedAppLanguage::english);
}

TEST(ExpiryCardText, CategoriesAndCyclesAreTheSameChineseTextsInBothLanguages)
{
    // The currency is left unset, and the caption still begins with ¥. The amount 25 is shown
    // without decimals, followed by the short text of the monthly cycle.
    TrackedExpiry item;
    item.amount = 25;
    item.cycle = ExpiryCycle::monthly;
    for (const ResolvedAppLanguage language :
        { ResolvedAppLanguage::english, ResolvedAppLanguage::simplifiedChinese }) {
        L10n::setCurrent(language);
        EXPECT_EQ(ExpiryCardText::categoryLabel(ExpiryCategory::membership), QStringLiteral("会员"));
        EXPECT_EQ(ExpiryCardText::categoryLabel(ExpiryCategory::other), QStringLiteral("其他"));
        EXPECT_EQ(ExpiryCardText::cycleLabel(ExpiryCycle::oneTime), QStringLiteral("一次性"));
        EXPECT_EQ(ExpiryCardText::cycleLabel(ExpiryCycle::halfYearly), QStringLiteral("半年"));
        EXPECT_EQ(ExpiryCardText::priceCaption(item), QStringLiteral("¥25/月"));
    }
    L10n::setCurrent(ResolvedAppLanguage::english);
}
} // namespace
