/*
 * Checks the file helpers that stored data relies on: AtomicFile, which replaces a file or creates
 * one under a free name, and DataFolder, which picks and creates the folder. Failures come back as
 * values rather than exceptions. The tests look at the content, at the permissions and at what
 * else is left in the folder.
 */
#include "core/foundation/AtomicFile.h"
#include "core/foundation/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;

namespace {
// The marker text keeps a file that cannot be opened apart from one that is empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
} // namespace

TEST(AtomicFile, ReplacesContentWithTheGivenModeAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.json"));
    ASSERT_TRUE(AtomicFile::write(path, "one", 0644).ok);
    // The second write asks for a narrower mode than the first, so the old file's permissions must
    // not carry over.
    ASSERT_TRUE(AtomicFile::write(path, "two", 0600).ok);
    EXPECT_EQ(readAll(path), QByteArray("two"));
    // Qt keeps its permission flags in hexadecimal digits, and the last two are group and others.
    // This is not the octal 077 of chmod.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, QFileDevice::Permissions());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("f.json") });
}

TEST(AtomicFile, FailsWithAMessageWhenTheFolderIsMissingOrTheTargetIsAFolder)
{
    QTemporaryDir dir;
    const AtomicFile::Outcome missing = AtomicFile::write(dir.filePath(QStringLiteral("no/f")), "x");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    EXPECT_FALSE(AtomicFile::write(dir.filePath(QStringLiteral("taken")), "x").ok);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// A copy kept aside never replaces anything: not another copy, not a link that leads elsewhere.
TEST(AtomicFile, CreatesANewFileOnlyUnderAFreeName)
{
    struct Case {
        const char* name;
        bool taken; // by a file holding "old"; "link" is a link to a file not there
        bool made;
    };
    // "link" has both flags false: no file is there, yet the name is not free.
    const Case cases[] = { { "free", false, true }, { "file", true, false }, { "link", false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QLatin1String(c.name));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        if (c.taken) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("old") == 3);
        } else if (!c.made) {
            // The link's target does not exist, so a plain existence check would take the name for
            // free.
            ASSERT_TRUE(QFile::link(elsewhere, path));
        }
        const AtomicFile::Outcome outcome = AtomicFile::createNew(path, "new", 0600);
        EXPECT_EQ(outcome.ok, c.made);
        // A taken name is reported by its own flag with an empty error text, so a caller can try
        // another name without mistaking it for a failed write.
        EXPECT_EQ(outcome.nameTaken, !c.made);
        EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
        EXPECT_EQ(readAll(path), c.made ? QByteArray("new") : c.taken ? QByteArray("old") : "<unreadable>");
        // Following the link would have created this file.
        EXPECT_FALSE(QFileInfo::exists(elsewhere));
        if (c.made) {
            EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, QFileDevice::Permissions());
        }
        // Nothing beside it: no temporary file is left.
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList { QLatin1String(c.name) });
    }
}

TEST(DataFolder, ResolvesOverrideThenXdgThenHome)
{
    struct Case {
        QStringList variables;
        QString expected;
    };
    // A relative XDG_DATA_HOME and an empty QUORVEL_BINDINGS_DIR are passed over. A set override
    // wins, is used as it is without "Quorvel" added, and loses its trailing slash.
    const Case cases[] = {
        { { "HOME=/home/u" }, "/home/u/.local/share/Quorvel" },
        { { "HOME=/home/u", "XDG_DATA_HOME=/data" }, "/data/Quorvel" },
        { { "HOME=/home/u", "XDG_DATA_HOME=relative" }, "/home/u/.local/share/Quorvel" },
        { { "HOME=/home/u", "XDG_DATA_HOME=/data", "QUORVEL_BINDINGS_DIR=/tmp/b/" }, "/tmp/b" },
        { { "HOME=/home/u", "QUORVEL_BINDINGS_DIR=" }, "/home/u/.local/share/Quorvel" },
    };
    for (const Case& c : cases) {
        // Starts empty, so the variables of the machine running the test cannot change the result.
        QProcessEnvironment environment;
        for (const QString& variable : c.variables)
            environment.insert(
                variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        EXPECT_EQ(DataFolder::path(environment), c.expected)
            << c.variables.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(DataFolder, CreatesOwnerOnlyFolderAndRefusesAFile)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("a/Quorvel"));
    // The parent folder "a" is missing as well and has to be created along the way.
    ASSERT_TRUE(DataFolder::ensureExists(folder));
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());

    QFile file(dir.filePath(QStringLiteral("plain")));
    // Opening for writing creates the file, so the name is taken by something that is not a
    // folder.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(DataFolder::ensureExists(file.fileName()));
}
