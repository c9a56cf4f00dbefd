/*
 * Checks how DataFile reads a file under a size cap and how it writes one through links, using
 * real files in a temporary folder. Each test gets its own folder from the fixture, which turns
 * short names into paths there. Reads are judged by their state, and writes by their outcome
 * together with what is on disk afterwards. The tests of refused paths also look for the requested
 * path, not a link's target, in the error text.
 */
#include "core/foundation/DataFile.h"

#include "support/FileContents.h"
#include "support/UnusualFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace quorvel;
using namespace unusualfiles;

namespace {

struct DataFileTest : ::testing::Test {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void write(const char* name, const QByteArray& bytes) const
    {
        // A failed ASSERT returns from this helper only, so the calling test carries on. The file
        // closes, and so flushes, at the end of the scope, before the test looks at it.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    DataFile::Read read(const char* name, qint64 maxBytes) const
    {
        return DataFile::read(path(name), maxBytes);
    }
};

TEST_F(DataFileTest, ReadsARegularFileOrALinkToOneUpToTheCap)
{
    write("data.json", "12345");
    write("empty.json", "");
    ASSERT_TRUE(QFile::link(path("data.json"), path("link.json")));
    for (const char* name : { "data.json", "link.json" }) {
        // The cap is inclusive: five bytes under a cap of 5 come back whole, while the cap of 4
        // further down makes the same file unreadable instead of cutting it short.
        const DataFile::Read taken = read(name, 5);
        EXPECT_EQ(taken.state, DataFile::State::read) << name;
        EXPECT_EQ(taken.bytes, "12345") << name;
    }
    const DataFile::Read empty = read("empty.json", 5);
    EXPECT_EQ(empty.state, DataFile::State::read);
    EXPECT_TRUE(empty.bytes.isEmpty());
    EXPECT_EQ(read("missing.json", 5).state, DataFile::State::absent);
    EXPECT_EQ(read("data.json", 4).state, DataFile::State::unreadable);
}

TEST_F(DataFileTest, APipeAFolderAHugeFileAndALinkToNothingAreUnreadableAtOnce)
{
    ASSERT_TRUE(makePipe(path("pipe.json")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.json")));
    ASSERT_TRUE(makeLargeFile(path("huge.json"), 200LL * 1024 * 1024));
    // Nothing creates gone.json. A link to nothing counts as unreadable and as existing, whereas
    // the plain missing name in the test above is absent.
    ASSERT_TRUE(QFile::link(path("gone.json"), path("dangling.json")));
    for (const char* name : { "pipe.json", "folder.json", "huge.json", "dangling.json" }) {
        const DataFile::Read refused = read(name, 1024 * 1024);
        EXPECT_EQ(refused.state, DataFile::State::unreadable) << name;
        EXPECT_TRUE(refused.error.contains(path(name))) << refused.error.toStdString();
        EXPECT_TRUE(DataFile::exists(path(name))) << name;
    }
}

TEST_F(DataFileTest, WritingThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dotfiles")));
    write("dotfiles/bindings.json", "old");
    ASSERT_TRUE(QFile::link(path("dotfiles/bindings.json"), path("bindings.json")));

    ASSERT_TRUE(DataFile::write(path("bindings.json"), "new", 0600).ok);
    EXPECT_TRUE(QFileInfo(path("bindings.json")).isSymLink());
    EXPECT_EQ(fileContents(path("dotfiles/bindings.json")), "new");
    // The temporary file lived in the target's folder and is gone.
    EXPECT_EQ(QDir(path("dotfiles")).entryList(QDir::Files), QStringList { QStringLiteral("bindings.json") });
    // QDir::System adds pipes and broken links to the listing, so a stray one left beside the link
    // would show up here too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System),
        QStringList { QStringLiteral("bindings.json") });
}

TEST_F(DataFileTest, RefusesToReplaceWhatIsNotARegularFileOfTheUser)
{
    ASSERT_TRUE(makePipe(path("pipe.json")));
    ASSERT_TRUE(QFile::link(path("gone.json"), path("dangling.json")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_TRUE(QFile::link(path("folder"), path("to-folder.json")));
    std::vector<const char*> refused { "pipe.json", "dangling.json", "to-folder.json" };
    write("theirs.json", "theirs");
    // Only root can give a file away; elsewhere that case cannot be set up.
    if (::chown(QFile::encodeName(path("theirs.json")).constData(), ::geteuid() + 1, ::getegid()) == 0) {
        // The link is handed to the write, but it is the owner of the file behind it that has to
        // cause the refusal.
        ASSERT_TRUE(QFile::link(path("theirs.json"), path("to-theirs.json")));
        refused.push_back("to-theirs.json");
    }
    for (const char* name : refused) {
        const AtomicFile::Outcome outcome = DataFile::write(path(name), "new", 0600);
        EXPECT_FALSE(outcome.ok) << name;
        EXPECT_TRUE(outcome.error.contains(path(name))) << outcome.error.toStdString();
    }
    // A refusal must also leave everything as it was: the pipe is still a pipe, the dangling link
    // has not brought its target into being, and the link to the folder has not been replaced by a
    // file.
    EXPECT_TRUE(isPipe(path("pipe.json")));
    EXPECT_FALSE(QFileInfo::exists(path("gone.json")));
    EXPECT_TRUE(QFileInfo(path("to-folder.json")).isSymLink());
    EXPECT_EQ(fileContents(path("theirs.json")), "theirs");
}

} // namespace
