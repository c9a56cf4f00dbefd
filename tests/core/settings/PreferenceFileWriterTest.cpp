/*
 * Drives PreferenceFileStore through a file writer that can be stalled or made to fail, to pin
 * down when the store writes, what it merges into one write and what it reports. A typical test
 * holds the disk, waits until a write is stuck there, changes more values, releases the disk and
 * lets the writes drain before it compares the write count with the JSON on disk. The fixture
 * gives each test its own disk, store and captured log. The last test does without the fixture: it
 * kills a saving child process and checks the file left behind.
 */
#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "core/settings/PreferenceFileStore.h"
#include "support/DeathTestFolder.h"
#include "support/EventWait.h"
#include "support/FileContents.h"
#include "support/PreferenceWrites.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>

using namespace quorvel;

namespace {

// Stands in for the disk under the store: counts the writes, can hold one as a slow disk
// would until the test lets it go, and can fail them. Called on the store's writer queue.
class SlowDisk {
public:
    PreferenceFileStore::FileWriter writer()
    {
        // The returned function keeps a pointer to this object, so the disk must outlive the store
        // that calls it.
        return [this](const QString& path, const QByteArray& bytes) { return write(path, bytes); };
    }

    // Stops a write at its wait in write(); one that has already passed the wait still completes.
    void hold()
    {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }
    // Clears the flag under the mutex before it notifies, because the woken write tests the flag
    // again and would otherwise go on waiting.
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
    }
    // Whether a write reached the disk and is held there before the deadline.
    bool holdsAWrite()
    {
        // The predicate is tested before waiting, so a write that got stuck before this call
        // counts too. While the disk is not held, write() sets and clears m_holding without giving
        // up the mutex, so such a write is not seen here.
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_holding; });
    }
    // The reason applies to every later write until std::nullopt is passed. A held write reads it
    // after its wait, so it can still be changed while that write is stuck.
    void failWith(std::optional<QString> reason)
    {
        std::lock_guard lock(m_mutex);
        m_failure = std::move(reason);
    }
    int writes() const
    {
        std::lock_guard lock(m_mutex);
        return m_writes;
    }

private:
    AtomicFile::Outcome write(const QString& path, const QByteArray& bytes)
    {
        // The wait below gives up this mutex, which is what lets the test call release() or
        // failWith() while a write is stuck.
        std::unique_lock lock(m_mutex);
        m_holding = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_held; });
        m_holding = false;
        // Counted after the wait and before the outcome: a held write is not in the count yet, and
        // a failed one is.
        ++m_writes;
        // A failure returns before the file is touched, so whatever was on disk stays there.
        if (m_failure)
            return { false, *m_failure };
        // The real write runs without the mutex, so the test thread can use the other methods
        // meanwhile. The count therefore rises before the bytes are on disk, and tests drain the
        // store before they read the file.
        lock.unlock();
        return AtomicFile::write(path, bytes, 0600);
    }

    // Guards all the fields below, which the test thread and the writer queue share.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    // Set by the write itself while it waits, whereas m_held is the test's request. A test needs
    // this one to know that a write has really arrived.
    bool m_holding = false;
    int m_writes = 0;
    std::optional<QString> m_failure;
};

class PreferenceFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // Installed before the store is built, so lines logged from its construction on are kept.
        // The lock allows for lines that come from the writer's side.
        SystemLog::setSink([this](const QString& line) {
            std::lock_guard lock(m_logMutex);
            m_log.append(line);
        });
        m_store
            = std::make_unique<PreferenceFileStore>(path(), PreferenceFileStore::Clock(), m_disk.writer());
    }
    void TearDown() override
    {
        // The store writes what is pending as it goes: the disk must let it.
        m_disk.release();
        // The store goes while the sink is still in place, and the sink goes last because its
        // lambda uses this fixture's log and mutex.
        m_store.reset();
        SystemLog::setSink({});
    }

    // The fixture does not create the Quorvel folder, so the first save has to cope with its
    // absence.
    QString path() const { return m_folder.filePath(QStringLiteral("Quorvel/preferences.json")); }
    // Reads the file without going through the store. A missing or malformed file gives an empty
    // object, so the checks on its values fail instead of crashing.
    QJsonObject onDisk() const { return QJsonDocument::fromJson(fileContents(path())).object(); }
    QStringList log() const
    {
        std::lock_guard lock(m_logMutex);
        return m_log;
    }

    QTemporaryDir m_folder;
    // Declared before the store so that it is destroyed after it: the store's writer points at
    // this object.
    SlowDisk m_disk;
    std::unique_ptr<PreferenceFileStore> m_store;
    mutable std::mutex m_logMutex;
    QStringList m_log;
};

TEST_F(PreferenceFileWriterTest, AValueIsReadBackAtOnceAndChangesMadeDuringAWriteAreWrittenOnce)
{
    m_disk.hold();
    m_store->setInteger(QStringLiteral("n"), 0);
    // Makes sure the first write has already taken n = 0. Without this wait the loop's changes
    // could join that write, and the count would be 1 instead of 2.
    ASSERT_TRUE(m_disk.holdsAWrite());
    // The disk is stuck; the setters are not.
    for (int n = 1; n <= 20; ++n) {
        m_store->setInteger(QStringLiteral("n"), n);
        m_store->setString(QStringLiteral("text"), QString(n, QLatin1Char('x')));
        // The disk is held at this point, so the value can only come from memory.
        EXPECT_EQ(m_store->integerValue(QStringLiteral("n")), n);
    }
    m_disk.release();
    ASSERT_TRUE(waitForPreferenceWrites(*m_store));
    EXPECT_EQ(m_disk.writes(), 2) << "the held write, then the forty changes made meanwhile as one";
    EXPECT_EQ(onDisk().value(QStringLiteral("n")).toInteger(), 20);
    EXPECT_EQ(onDisk().value(QStringLiteral("text")).toString().size(), 20);
}

TEST_F(PreferenceFileWriterTest, AValueEqualToTheOneHeldWritesNothing)
{
    m_store->setBool(QStringLiteral("flag"), true);
    m_store->setStringList(QStringLiteral("list"), { QStringLiteral("a"), QStringLiteral("b") });
    m_store->setValue(QStringLiteral("object"), QJsonObject { { QStringLiteral("x"), 1.5 } });
    // Stored as an integer here and set again as the double 2.0 below, to show that the two
    // compare as equal.
    m_store->setInteger(QStringLiteral("n"), 2);
    ASSERT_TRUE(waitForPreferenceWrites(*m_store));

    // The cases run in order on one store, and each sees what the earlier ones left. The removal
    // of "flag" must stay after the case that sets the same Boolean, or that case would find the
    // key absent and write.
    const struct {
        const char* change;
        std::function<void(PreferenceStore&)> make;
        bool written;
    } cases[] = {
        { "the same Boolean", [](PreferenceStore& s) { s.setBool(QStringLiteral("flag"), true); }, false },
        { "the same list",
            [](PreferenceStore& s) {
                s.setStringList(QStringLiteral("list"), { QStringLiteral("a"), QStringLiteral("b") });
            },
            false },
        { "the same object",
            [](PreferenceStore& s) {
                s.setValue(QStringLiteral("object"), QJsonObject { { QStringLiteral("x"), 1.5 } });
            },
            false },
        { "the same number", [](PreferenceStore& s) { s.setValue(QStringLiteral("n"), 2.0); }, false },
        { "removing a key that is absent", [](PreferenceStore& s) { s.removeValue(QStringLiteral("gone")); },
            false },
        // A default written to an absent key makes the key present: that is a change.
        { "a first value", [](PreferenceStore& s) { s.setBool(QStringLiteral("absent"), true); }, true },
        { "another order",
            [](PreferenceStore& s) {
                s.setStringList(QStringLiteral("list"), { QStringLiteral("b"), QStringLiteral("a") });
            },
            true },
        { "a removal", [](PreferenceStore& s) { s.removeValue(QStringLiteral("flag")); }, true },
    };
    for (const auto& c : cases) {
        const int before = m_disk.writes();
        c.make(*m_store);
        // Draining after each change charges a write to the case that caused it; a late one would
        // otherwise be counted for the next case.
        ASSERT_TRUE(waitForPreferenceWrites(*m_store));
        EXPECT_EQ(m_disk.writes() - before, c.written ? 1 : 0) << c.change;
    }
    EXPECT_FALSE(onDisk().contains(QStringLiteral("flag")));
    EXPECT_EQ(onDisk().value(QStringLiteral("list")).toArray(), QJsonArray({ "b", "a" }));
}

// A quit then has nothing to wait for on the disk.
TEST_F(PreferenceFileWriterTest, AChangeUndoneBeforeItsWriteWritesNothing)
{
    // Puts n = 1 on disk first, so that going to 2 and back to 1 ends on the value the file
    // already has.
    m_store->setInteger(QStringLiteral("n"), 1);
    ASSERT_TRUE(waitForPreferenceWrites(*m_store));
    const int before = m_disk.writes();
    m_disk.hold();
    m_store->setString(QStringLiteral("text"), QStringLiteral("held"));
    // The stuck write carries the text together with n = 1. Both changes to n come after it was
    // taken, so only a comparison with what was written can show that nothing is left to save.
    ASSERT_TRUE(m_disk.holdsAWrite());
    m_store->setInteger(QStringLiteral("n"), 2);
    m_store->setInteger(QStringLiteral("n"), 1);

    QObject context;
    bool answered = false;
    m_store->flush(&context, [&answered](const std::optional<QString>& failure) {
        EXPECT_FALSE(failure);
        answered = true;
    });
    m_disk.release();
    ASSERT_TRUE(processEventsUntil([&] { return answered; }));
    EXPECT_EQ(m_disk.writes() - before, 1) << "the held write only";
    EXPECT_EQ(onDisk().value(QStringLiteral("n")).toInteger(), 1);
    EXPECT_EQ(onDisk().value(QStringLiteral("text")).toString(), QStringLiteral("held"));
}

TEST_F(PreferenceFileWriterTest, AFailedWriteIsReportedOnceWithItsReasonUntilAWriteSucceeds)
{
    std::mutex reportsMutex;
    QStringList reports;
    // The handler refers to locals of this test while the store lives on until TearDown(), so each
    // change is drained before the body ends.
    m_store->setSaveFailureHandler([&](const QString& reason) {
        std::lock_guard lock(reportsMutex);
        reports.append(reason);
    });
    const auto reported = [&] {
        std::lock_guard lock(reportsMutex);
        return reports;
    };
    const QString full = QStringLiteral("Could not write %1: the disk is full").arg(path());
    m_disk.failWith(full);
    // Two different values make two failing writes, drained one by one; the single report expected
    // below shows that the second failure stayed quiet.
    for (const bool value : { true, false }) {
        m_store->setBool(QStringLiteral("flag"), value);
        ASSERT_TRUE(waitForPreferenceWrites(*m_store));
    }
    EXPECT_EQ(reported(), QStringList { full });
    EXPECT_TRUE(m_store->saveFailing());
    EXPECT_EQ(log().constLast(), QStringLiteral("Quorvel preferences save failed: ") + full);
    // The values stay in memory as set.
    EXPECT_EQ(m_store->boolValue(QStringLiteral("flag")), false);

    // The flush hears the reason too.
    QObject context;
    // The outer optional tells whether the flush has answered, the inner one whether it failed.
    // With a single level, "no answer yet" and "saved" would look the same.
    std::optional<std::optional<QString>> flushed;
    m_store->flush(&context, [&flushed](std::optional<QString> failure) { flushed = std::move(failure); });
    ASSERT_TRUE(processEventsUntil([&flushed] { return flushed.has_value(); }));
    EXPECT_EQ(*flushed, full);

    m_disk.failWith(std::nullopt);
    // Changes another key on purpose: the write carries the whole state, so flag = false, which
    // had failed to reach the disk, lands there as well.
    m_store->setBool(QStringLiteral("other"), true);
    ASSERT_TRUE(waitForPreferenceWrites(*m_store));
    EXPECT_FALSE(m_store->saveFailing());
    EXPECT_EQ(onDisk().value(QStringLiteral("flag")), QJsonValue(false));
    m_disk.failWith(full);
    m_store->setBool(QStringLiteral("other"), false);
    ASSERT_TRUE(waitForPreferenceWrites(*m_store));
    EXPECT_EQ(reported(), QStringList({ full, full })) << "a new run of failures is told again";
}

TEST_F(PreferenceFileWriterTest, AFolderThatCannotBeMadeIsReportedInTheUsersWords)
{
    // A plain file stands where a parent folder is needed, so creating the folder below it fails
    // whatever permissions the test runs with.
    QFile blocker(m_folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const QString folder = blocker.fileName() + QStringLiteral("/Quorvel");
    std::mutex reportsMutex;
    QStringList reports;
    // No writer is passed in, so this store meets the real file system. It is declared after the
    // list and mutex its handler uses, and so is destroyed before them.
    PreferenceFileStore store(folder + QStringLiteral("/preferences.json"));
    store.setSaveFailureHandler([&](const QString& reason) {
        std::lock_guard lock(reportsMutex);
        reports.append(reason);
    });
    store.setBool(QStringLiteral("flag"), true);
    ASSERT_TRUE(waitForPreferenceWrites(store));
    std::lock_guard lock(reportsMutex);
    // The message names the folder that could not be made, not the preferences file.
    EXPECT_EQ(reports, QStringList { L10n::tr(L10nKey::dataFolderCreateFailedFormat, folder) });
}

TEST_F(PreferenceFileWriterTest, TheFlushAnswersOnceWhatWasPendingIsOnDisk)
{
    m_disk.hold();
    m_store->setInteger(QStringLiteral("n"), 1);
    ASSERT_TRUE(m_disk.holdsAWrite());
    // Both changes come after the held write was taken, so they need a second one. An answer given
    // when the first write ends would show n = 1 and no "last".
    m_store->setInteger(QStringLiteral("n"), 2);
    m_store->setString(QStringLiteral("last"), QStringLiteral("before the quit"));

    QObject context;
    std::optional<QJsonObject> seenAtTheAnswer;
    m_store->flush(&context, [this, &seenAtTheAnswer](const std::optional<QString>& failure) {
        EXPECT_FALSE(failure);
        // Reads the file inside the callback, so the check covers the disk as it was at the moment
        // of the answer.
        seenAtTheAnswer = onDisk();
    });
    m_disk.release();
    ASSERT_TRUE(processEventsUntil([&] { return seenAtTheAnswer.has_value(); }));
    EXPECT_EQ(seenAtTheAnswer->value(QStringLiteral("n")).toInteger(), 2);
    EXPECT_EQ(seenAtTheAnswer->value(QStringLiteral("last")).toString(), QStringLiteral("before the quit"));
}

// Saves without end and records, in `acknowledged`, each value the writer said is on disk; kills
// itself right after the `kills`-th acknowledgement, while the next write is under way.
[[noreturn]] void saveUntilKilled(const QString& folder, int kills)
{
    PreferenceFileStore store(folder + QStringLiteral("/preferences.json"));
    QFile acknowledged(folder + QStringLiteral("/acknowledged"));
    // Unbuffered, so each acknowledged number has left the process before the kill; bytes in a
    // user-space buffer would be lost with it.
    if (!acknowledged.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        std::abort();
    QObject context;
    bool flushing = false;
    int told = 0;
    for (qint64 n = 1;; ++n) {
        // The text set next has 300 characters at n = 1, 3600 at n = 12 and none at n = 13.
        store.setInteger(QStringLiteral("n"), n);
        // Files of changing lengths: a torn one would not read back.
        store.setString(QStringLiteral("text"), QString(int(n % 13) * 300, QLatin1Char('x')));
        // One flush is outstanding at a time, while the setters go on every turn and keep new
        // writes coming.
        if (!flushing) {
            flushing = true;
            // n is captured by value: the loop has moved on when the answer comes, and the
            // acknowledgement must name the value set before this flush was asked for.
            store.flush(&context, [&, n](const std::optional<QString>& failure) {
                flushing = false;
                if (failure)
                    return;
                acknowledged.write(QByteArray::number(n) + '\n');
                // Failed saves return above and do not count. SIGKILL cannot be caught, so no
                // destructor gets to finish a pending write.
                if (++told == kills)
                    std::raise(SIGKILL);
            });
        }
        QCoreApplication::processEvents();
    }
}

TEST(PreferenceFileWriterKill, AKilledProcessLeavesAWholeFileWithEverythingAcknowledged)
{
    // In this style the child starts the test binary afresh instead of carrying on from a bare
    // fork, which matters when threads are in use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this body again from the top, so both processes must arrive at the same
    // folder for the parent to find the child's files.
    const DeathTestFolder deathTestFolder("QUORVEL_TEST_PREFERENCES_KILL_FOLDER");
    const QString& root = deathTestFolder.path();
    for (const int kills : { 1, 2, 3, 5, 8 }) {
        const QString folder = root + QStringLiteral("/kill-after-") + QString::number(kills);
        QDir().mkpath(folder);
        EXPECT_EXIT(saveUntilKilled(folder, kills), testing::KilledBySignal(SIGKILL), "");
        const QList<QByteArray> lines = fileContents(folder + QStringLiteral("/acknowledged")).split('\n');
        // Each number ends in a newline, so the split leaves an empty last piece: "1\n5\n" gives
        // "1", "5" and "", and the last number is at index 1. An empty file gives one piece and so
        // 0.
        const qint64 last = lines.size() >= 2 ? lines.at(lines.size() - 2).toLongLong() : 0;
        // Without at least one acknowledgement the comparison with the reopened file would prove
        // nothing.
        EXPECT_GE(last, 1) << kills;
        const PreferenceFileStore reopened(folder + QStringLiteral("/preferences.json"));
        EXPECT_FALSE(reopened.loadNotice())
            << kills << ": " << reopened.loadNotice().value_or(QString()).toStdString();
        // At least, not equal: a later save may have reached the disk before the kill without
        // being acknowledged, so after a last 5 the file may hold 6.
        EXPECT_GE(reopened.integerValue(QStringLiteral("n")).value_or(0), last) << kills;
    }
}

} // namespace
