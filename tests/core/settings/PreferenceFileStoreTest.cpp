/*
 * Checks that preferences survive restarts and that a damaged or odd file is not silently lost. A
 * store reads its JSON file when opened, answers reads from memory and saves changes in the
 * background, so tests wait for the writes before they look at the disk or open a second store. A
 * file that cannot be parsed is moved aside under a dated name, and one holding a value of the
 * wrong kind is copied before the next save. The fixture supplies a temporary folder, a fixed
 * clock for those names and a captured log. The last test needs a small mounted disk and does not
 * use the fixture.
 */
#include "core/settings/PreferenceFileStore.h"

#include "core/foundation/SystemLog.h"
#include "core/l10n/L10n.h"
#include "support/PreferenceWrites.h"
#include "support/SmallDisk.h"
#include "support/UnusualFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

using namespace quorvel;

namespace {

// Set-aside files are named after this time with hyphens for the colons, so 08:05:09 becomes
// 08-05-09 and the tests can spell out the full names.
const QDateTime fixedTime = QDateTime::fromString(QStringLiteral("2025-01-31T08:05:09Z"), Qt::ISODate);

// Gives each test an empty folder and its own log. The preferences file does not exist until a
// test writes it or a store saves.
class PreferenceFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The sink is global and captures this fixture, so TearDown has to remove it before the
        // fixture goes away.
        SystemLog::setSink([this](const QString& line) { m_log.append(line); });
    }
    void TearDown() override { SystemLog::setSink({}); }

    QString path() const { return m_folder.filePath(QStringLiteral("Quorvel/preferences.json")); }
    // Each call makes a separate store that loads from disk, which is how the tests imitate a
    // restart.
    std::unique_ptr<PreferenceFileStore> openStore() const
    {
        return std::make_unique<PreferenceFileStore>(path(), [] { return fixedTime; });
    }
    void writeFile(const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Lists regular files only, sorted by name. The order is not the order of creation once
    // numbered names appear.
    QStringList setAsideFiles() const
    {
        return QDir(QFileInfo(path()).absolutePath())
            .entryList({ QStringLiteral("preferences-corrupt-*.json") }, QDir::Files, QDir::Name);
    }
    // A file that cannot be opened gives empty bytes, the same as an empty file.
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_folder;
    QStringList m_log;
};

TEST_F(PreferenceFileStoreTest, EveryKindSurvivesARestartExactly)
{
    {
        // This store is destroyed at the end of the block, and no explicit wait follows. The
        // reopened store can only see the values if destroying the first one finishes its pending
        // writes.
        const auto store = openStore();
        EXPECT_FALSE(store->contains(QStringLiteral("flag")));
        store->setBool(QStringLiteral("flag"), false);
        store->setBool(QStringLiteral("on"), true);
        store->setInteger(QStringLiteral("version"), 2);
        store->setInteger(QStringLiteral("negative"), -7);
        store->setString(QStringLiteral("text"), QStringLiteral("/home/u/Videos \"x\" 视频"));
        // A null string is stored as empty text: it must come back as a present value, unlike a
        // key that was never written.
        store->setString(QStringLiteral("empty text"), QString());
        store->setStringList(
            QStringLiteral("list"), { QStringLiteral("ocr"), QString(), QStringLiteral("a/b") });
        store->setStringList(QStringLiteral("empty list"), {});
        store->setStringList(QStringLiteral("one"), { QStringLiteral("only") });
        store->setValue(QStringLiteral("object"), QJsonObject { { QStringLiteral("x"), 1.5 } });
        store->setString(QStringLiteral("removed"), QStringLiteral("gone soon"));
        store->removeValue(QStringLiteral("removed"));
    }
    const auto reopened = openStore();
    EXPECT_EQ(reopened->boolValue(QStringLiteral("flag")), false);
    EXPECT_EQ(reopened->boolValue(QStringLiteral("on")), true);
    EXPECT_EQ(reopened->integerValue(QStringLiteral("version")), 2);
    EXPECT_EQ(reopened->integerValue(QStringLiteral("negative")), -7);
    EXPECT_EQ(reopened->stringValue(QStringLiteral("text")), QStringLiteral("/home/u/Videos \"x\" 视频"));
    EXPECT_EQ(reopened->stringValue(QStringLiteral("empty text")), QString());
    EXPECT_EQ(reopened->stringListValue(QStringLiteral("list")),
        QStringList({ QStringLiteral("ocr"), QString(), QStringLiteral("a/b") }));
    EXPECT_EQ(reopened->stringListValue(QStringLiteral("empty list")), QStringList());
    EXPECT_EQ(reopened->stringListValue(QStringLiteral("one")), QStringList { QStringLiteral("only") });
    EXPECT_EQ(
        reopened->value(QStringLiteral("object")), QJsonValue(QJsonObject { { QStringLiteral("x"), 1.5 } }));
    EXPECT_FALSE(reopened->contains(QStringLiteral("removed")));
    EXPECT_FALSE(reopened->contains(QStringLiteral("never written")));
    // Masks out the read bits for group and others and expects none to be left, so other accounts
    // cannot read the file.
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    EXPECT_TRUE(setAsideFiles().isEmpty());
}

TEST_F(PreferenceFileStoreTest, ValuesOfAnotherKindReadAsNothing)
{
    // Each value is valid JSON but of the wrong kind for its reader: the text "true" is no bool,
    // 2.5 is no whole number, 1e300 is too large for an integer, and one number spoils the whole
    // list.
    writeFile(R"({"b":"true","i":2.5,"s":7,"l":["a",1],"n":null,"big":1e300})");
    const auto store = openStore();
    // A key counts as present even when no typed reader accepts its value.
    EXPECT_TRUE(store->contains(QStringLiteral("b")));
    EXPECT_EQ(store->boolValue(QStringLiteral("b")), std::nullopt);
    EXPECT_EQ(store->integerValue(QStringLiteral("i")), std::nullopt);
    EXPECT_EQ(store->integerValue(QStringLiteral("big")), std::nullopt);
    EXPECT_EQ(store->stringValue(QStringLiteral("s")), std::nullopt);
    EXPECT_EQ(store->stringListValue(QStringLiteral("l")), std::nullopt);
    EXPECT_EQ(store->stringListValue(QStringLiteral("s")), std::nullopt);
    EXPECT_EQ(store->boolValue(QStringLiteral("n")), std::nullopt);
}

TEST_F(PreferenceFileStoreTest, UnreadableFilesAreSetAsideAndReadAsEmpty)
{
    // A file cut off in the middle, a root that is not an object, an empty file and bytes that are
    // not UTF-8.
    const QByteArray unreadable[] = { "{\"QuorvelShowMenuBarDate\": tru", "[true]", "", "\xff\xfe{}" };
    for (const QByteArray& bytes : unreadable) {
        writeFile(bytes);
        const auto store = openStore();
        EXPECT_FALSE(store->contains(QStringLiteral("QuorvelShowMenuBarDate"))) << bytes.constData();
        EXPECT_FALSE(QFile::exists(path())) << bytes.constData();
    }
    // Four in the same second: none replaced another.
    const QStringList kept = setAsideFiles();
    // The hyphen sorts before the full stop, so the unnumbered name comes last although it was
    // made first. That is why kept.last() holds the first bytes and kept.at(0), numbered 2, the
    // second.
    EXPECT_EQ(kept,
        QStringList({ QStringLiteral("preferences-corrupt-2025-01-31T08-05-09Z-2.json"),
            QStringLiteral("preferences-corrupt-2025-01-31T08-05-09Z-3.json"),
            QStringLiteral("preferences-corrupt-2025-01-31T08-05-09Z-4.json"),
            QStringLiteral("preferences-corrupt-2025-01-31T08-05-09Z.json") }));
    const QString folder = QFileInfo(path()).absolutePath() + QLatin1Char('/');
    EXPECT_EQ(contents(folder + kept.last()), unreadable[0]);
    EXPECT_EQ(contents(folder + kept.at(0)), unreadable[1]);
    EXPECT_EQ(m_log.size(), 4);

    // The store still works, and writing leaves the set-aside copies alone.
    const auto store = openStore();
    store->setBool(QStringLiteral("QuorvelShowMenuBarDate"), true);
    // Saving is not done when setBool returns, so opening another store without this wait could
    // read the old state.
    ASSERT_TRUE(waitForPreferenceWrites(*store));
    EXPECT_EQ(openStore()->boolValue(QStringLiteral("QuorvelShowMenuBarDate")), true);
    EXPECT_EQ(setAsideFiles().size(), 4);
    // The notice belongs to the load that found the damage. A later store that reads a good file
    // has none, even with set-aside copies in the folder.
    EXPECT_FALSE(openStore()->loadNotice());

    // The user is told which file was set aside, and where its bytes went.
    writeFile("[]");
    const std::optional<QString> notice = openStore()->loadNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->contains(path()) && notice->contains("preferences-corrupt-"))
        << notice->toStdString();
}

// Unlike the other data files, damaged preferences are moved away: the notice says so.
TEST_F(PreferenceFileStoreTest, TheNoticeSaysTheDamagedFileWasMovedAway)
{
    const QString copy
        = QFileInfo(path()).absolutePath() + u"/preferences-corrupt-2025-01-31T08-05-09Z.json"_qs;
    const std::pair<ResolvedAppLanguage, QString> cases[] = {
        { ResolvedAppLanguage::english,
            path() + u" could not be read, so it was moved aside as "_qs + copy
                + u" and a fresh one was started."_qs },
        { ResolvedAppLanguage::simplifiedChinese,
            u"无法读取 "_qs + path() + u"，已将其移到一旁，改名为 "_qs + copy + u"，并新建了一个。"_qs },
    };
    for (const auto& [language, notice] : cases) {
        L10n::setCurrent(language);
        // Both rounds use the same fixed time, so a copy left from the first would push the second
        // to a name ending in -2 and the expected text would not match.
        QFile::remove(copy);
        writeFile("{\"QuorvelAppLanguage\": ");
        EXPECT_EQ(openStore()->loadNotice().value_or(QString()).toStdString(), notice.toStdString());
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_TRUE(QFile::exists(copy)) << setAsideFiles().join(u' ').toStdString();
    }
    // The language is shared by the whole process, so it is put back for the tests that follow.
    L10n::setCurrent(ResolvedAppLanguage::english);
}

TEST_F(PreferenceFileStoreTest, AFileWithAValueOfTheWrongKindIsCopiedBeforeItIsOverwritten)
{
    // The JSON itself is sound and only the date setting has the wrong kind, so the language must
    // stay readable and the file must stay in place.
    const QByteArray original = R"({"QuorvelShowMenuBarDate":"yes","QuorvelAppLanguage":"english"})";
    writeFile(original);
    const auto store = openStore();
    EXPECT_EQ(store->stringValue(QStringLiteral("QuorvelAppLanguage")), QStringLiteral("english"));
    EXPECT_TRUE(setAsideFiles().isEmpty());

    // This read is what meets the wrong kind. The copy is due only once a save is about to replace
    // the file.
    EXPECT_EQ(store->boolValue(QStringLiteral("QuorvelShowMenuBarDate")), std::nullopt);
    EXPECT_TRUE(setAsideFiles().isEmpty()) << "reading alone must not touch the disk";
    store->setBool(QStringLiteral("QuorvelShowMenuBarDate"), true);
    // A second change after the first must not lead to a second copy.
    store->setBool(QStringLiteral("other"), true);
    ASSERT_TRUE(waitForPreferenceWrites(*store));

    ASSERT_EQ(
        setAsideFiles(), QStringList { QStringLiteral("preferences-corrupt-2025-01-31T08-05-09Z.json") });
    // The copy holds the bytes as they were before the save, including the bad value that has
    // since been replaced.
    EXPECT_EQ(
        contents(QFileInfo(path()).absolutePath() + QStringLiteral("/") + setAsideFiles().first()), original);
    const auto reopened = openStore();
    EXPECT_EQ(reopened->boolValue(QStringLiteral("QuorvelShowMenuBarDate")), true);
    EXPECT_EQ(reopened->stringValue(QStringLiteral("QuorvelAppLanguage")), QStringLiteral("english"));
}

TEST_F(PreferenceFileStoreTest, AValueOfTheWrongKindThatStaysIsCopiedOnlyOnce)
{
    writeFile(R"({"QuorvelShowMenuBarDate":1})");
    const auto store = openStore();
    // The stored value goes true, false, true, so each round really changes something and causes a
    // save, while the bad value is met again every time and stays in the file.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(store->boolValue(QStringLiteral("QuorvelShowMenuBarDate")), std::nullopt);
        store->setBool(QStringLiteral("other"), round % 2 == 0);
        ASSERT_TRUE(waitForPreferenceWrites(*store));
    }
    EXPECT_EQ(setAsideFiles().size(), 1) << setAsideFiles().join(u' ').toStdString();
}

TEST_F(PreferenceFileStoreTest, AFileThatCannotBeKeptIsNeverOverwritten)
{
    writeFile("not json");
    // Every name a copy could take is already in use.
    QDir folder(QFileInfo(path()).absolutePath());
    ASSERT_TRUE(folder.mkdir(QStringLiteral("preferences-corrupt-2025-01-31T08-05-09Z.json")));
    // Directories block the plain name and the numbers 2 to 100, which makes 100 names in all. A
    // directory cannot be mistaken for a copy and is not replaced by one.
    for (int attempt = 2; attempt <= 100; ++attempt)
        ASSERT_TRUE(
            folder.mkdir(QStringLiteral("preferences-corrupt-2025-01-31T08-05-09Z-%1.json").arg(attempt)));

    const auto store = openStore();
    store->setBool(QStringLiteral("x"), true);
    // The wait succeeds although the save was refused: it tells that the writes are over, not that
    // they reached the disk.
    ASSERT_TRUE(waitForPreferenceWrites(*store));
    EXPECT_EQ(contents(path()), QByteArray("not json"));
    // The change still holds in memory for this run, even though the unreadable file was left
    // untouched.
    EXPECT_EQ(store->boolValue(QStringLiteral("x")), true);
    EXPECT_TRUE(m_log.last().startsWith(QStringLiteral("Quorvel preferences save failed: ")))
        << m_log.last().toStdString();
}

TEST_F(PreferenceFileStoreTest, DefaultPathFollowsXdgConfigHome)
{
    struct Case {
        QStringList variables;
        QString expected;
    };
    // A trailing slash must not be doubled in the result, and a relative XDG_CONFIG_HOME is
    // ignored in favour of .config under the home folder.
    const Case cases[] = {
        { { "HOME=/home/u" }, "/home/u/.config/Quorvel/preferences.json" },
        { { "HOME=/home/u", "XDG_CONFIG_HOME=/cfg/" }, "/cfg/Quorvel/preferences.json" },
        { { "HOME=/home/u", "XDG_CONFIG_HOME=relative" }, "/home/u/.config/Quorvel/preferences.json" },
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment;
        // Splits at the first equals sign only, so a value could itself contain one.
        for (const QString& variable : c.variables)
            environment.insert(
                variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        EXPECT_EQ(PreferenceFileStore::defaultPath(environment), c.expected);
    }
}

TEST_F(PreferenceFileStoreTest, ReadsFromAnotherThreadWhileTheMainThreadWrites)
{
    const auto store = openStore();
    // The list is filled before the thread starts and every later list has at least one item, so a
    // reader that finds it missing or empty has seen a half-made change.
    store->setStringList(QStringLiteral("list"), { QStringLiteral("a") });
    std::thread reader([&store] {
        for (int i = 0; i < 2000; ++i) {
            const std::optional<QStringList> list = store->stringListValue(QStringLiteral("list"));
            ASSERT_TRUE(list.has_value());
            ASSERT_FALSE(list->isEmpty());
        }
    });
    // Writes lists of 1 to 50 items while the reader is running, so the last one saved must have
    // 50.
    for (int i = 0; i < 50; ++i)
        store->setStringList(QStringLiteral("list"), QStringList(i + 1, QStringLiteral("x")));
    // The thread uses the store by reference and has to end before the store does.
    reader.join();
    ASSERT_TRUE(waitForPreferenceWrites(*store));
    EXPECT_EQ(openStore()->stringListValue(QStringLiteral("list"))->size(), 50);
}

TEST_F(PreferenceFileStoreTest, APipeOrAHugeFileReadsAsEmptyAndIsNeverReplaced)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    // Neither kind may be loaded: opening a pipe without a writer can block, and the large file is
    // 200 MiB. Both read as empty but, unlike damaged text, are left where they are instead of
    // being moved aside.
    for (const bool pipe : { true, false }) {
        SCOPED_TRACE(pipe ? "pipe" : "huge");
        // Clears the pipe of the first round so that the large file can take its place.
        QFile::remove(path());
        ASSERT_TRUE(
            pipe ? unusualfiles::makePipe(path()) : unusualfiles::makeLargeFile(path(), 200LL * 1024 * 1024));
        const auto store = openStore();
        EXPECT_FALSE(store->contains(QStringLiteral("flag")));
        store->setBool(QStringLiteral("flag"), true);
        ASSERT_TRUE(waitForPreferenceWrites(*store));
        // After a save was asked for, the path must still be what it was: a pipe in the first
        // round and not one in the second.
        EXPECT_EQ(unusualfiles::isPipe(path()), pipe);
        if (!pipe) {
            EXPECT_EQ(unusualfiles::sizeOf(path()), 200LL * 1024 * 1024);
        }
        EXPECT_TRUE(setAsideFiles().isEmpty());
    }
}

TEST(PreferenceFileStoreDisk, AFullDiskIsReportedOncePerRunAndTheNextSaveWritesEverything)
{
    SmallDisk disk;
    // Skipped instead of failed where mounting is not permitted.
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    PreferenceFileStore store(disk.filePath(QStringLiteral("Quorvel/preferences.json")));
    QStringList reports;
    store.setSaveFailureHandler([&reports](const QString& reason) { reports.append(reason); });
    // A first save with free space proves that the handler stays quiet when all goes well, and
    // leaves a good file behind.
    store.setBool(QStringLiteral("first"), true);
    ASSERT_TRUE(waitForPreferenceWrites(store));
    EXPECT_TRUE(reports.isEmpty());

    disk.fill();
    // Three separate saves fail, each waited for so that they are not merged into one, yet only
    // the first may be reported.
    for (int value = 0; value < 3; ++value) {
        store.setInteger(QStringLiteral("counter"), value);
        ASSERT_TRUE(waitForPreferenceWrites(store));
    }
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.constFirst().contains(store.path())) << reports.constFirst().toStdString();
    // Failed saves do not roll back the value in memory, so the last one set still reads as 2.
    EXPECT_EQ(store.integerValue(QStringLiteral("counter")), 2);

    disk.release();
    // Changes only one key, but the save writes the complete set. The counter, which had not
    // reached the disk so far, must therefore be there after reopening.
    store.setBool(QStringLiteral("last"), true);
    ASSERT_TRUE(waitForPreferenceWrites(store));
    EXPECT_EQ(reports.size(), 1);
    const PreferenceFileStore reopened(store.path());
    EXPECT_EQ(reopened.integerValue(QStringLiteral("counter")), 2);
    EXPECT_EQ(reopened.boolValue(QStringLiteral("last")), true);
    // No notice means the file loaded cleanly, so the failed saves left no cut-off file behind.
    EXPECT_FALSE(reopened.loadNotice());
}
} // namespace
